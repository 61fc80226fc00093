#pragma once

#include <QComboBox>

namespace orlo {

// The task dialog's category field: shows the chosen category's name; opening it asks for the
// drop-down category tree instead of a list.
class TTaskCategoryBox : public QComboBox {
    Q_OBJECT
public:
    explicit TTaskCategoryBox(QWidget* parent = nullptr);
    void SetCategoryName(const QString& name);
    QString CategoryName() const { return currentText(); }
    void showPopup() override;

signals:
    void DropDownRequested();
};

} // namespace orlo
