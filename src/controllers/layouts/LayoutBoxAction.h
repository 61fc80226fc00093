#pragma once

#include <QWidgetAction>

#include "controllers/layouts/ColumnLayoutBox.h"

class QComboBox;

namespace orlo {

// The "Layouts" box of the "Column Layouts" toolbar and sub-menu: one list of layout names and
// one selection, shown by a combo box in every place the action stands in.
class TLayoutBoxAction : public QWidgetAction, public IColumnLayoutBox {
    Q_OBJECT
public:
    explicit TLayoutBoxAction(QObject* parent);

    QStringList Items() const override { return items_; }
    void SetItems(const QStringList& items) override;
    int SelectedIndex() const override { return selected_; }
    void SetSelectedIndex(int index) override;
    void SetOnChange(std::function<void()> handler) override { onChange_ = std::move(handler); }

    // The user's pick in any of the boxes (also what tests do).
    void Pick(int index);

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void ShowInBoxes();

    QStringList items_;
    int selected_ = -1;
    std::function<void()> onChange_;
};

} // namespace orlo
