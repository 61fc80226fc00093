#pragma once

#include "widgets/dialogs/FrmBaseEdit.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;

namespace orlo {

// The pop-up editor of a date row of the filter bar: no condition, a period relative to today,
// a comparison with one date, or a range; and whether tasks without a date pass too. Only the
// controls of the chosen line are enabled.
class TFrmEditDateFilter : public TFrmBaseEdit {
    Q_OBJECT
public:
    explicit TFrmEditDateFilter(QWidget* parent = nullptr);

    QRadioButton* ModeButton(int mode) const { return modes_[mode]; }
    QComboBox* RelativeBox() const { return relative_; }
    QComboBox* OperatorBox() const { return operator_; }
    QDateEdit* DateOneEdit() const { return dateOne_; }
    QDateEdit* DateBeginEdit() const { return dateBegin_; }
    QDateEdit* DateEndEdit() const { return dateEnd_; }
    QCheckBox* ShowDateNullBox() const { return showDateNull_; }

protected:
    void InitControls() override;
    void LoadFromData() override;
    void SaveToData() override;
    QString GetCaption() const override { return BaseCaption(); }

private:
    int ChosenMode() const;
    void EnableLines();

    QRadioButton* modes_[4];
    QComboBox* relative_;
    QComboBox* operator_;
    QDateEdit* dateOne_;
    QDateEdit* dateBegin_;
    QDateEdit* dateEnd_;
    QCheckBox* showDateNull_;
};

} // namespace orlo
