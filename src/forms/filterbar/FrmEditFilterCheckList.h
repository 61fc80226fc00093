#pragma once

#include "widgets/dialogs/FrmBaseEdit.h"

class QListWidget;

namespace orlo {

// The pop-up editor of a set row of the filter bar (statuses, priorities): the entries with
// their images and check marks in two columns, and "Check All" / "Uncheck All".
class TFrmEditFilterCheckList : public TFrmBaseEdit {
    Q_OBJECT
public:
    explicit TFrmEditFilterCheckList(QWidget* parent = nullptr);

    QListWidget* List() const { return list_; }
    void CheckAll(bool checked);

protected:
    void InitControls() override;
    void LoadFromData() override;
    void SaveToData() override;
    QString GetCaption() const override { return BaseCaption(); }

private:
    QListWidget* list_;
};

} // namespace orlo
