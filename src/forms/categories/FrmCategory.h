#pragma once

#include <QDialog>

#include "controllers/categories/TMCategoryEditController.h"

class QComboBox;
class QDialogButtonBox;
class QLineEdit;

namespace orlo {

class ITMUserPrompt;

// The category dialog: "Create Category" or "Edit Category", a name of at most 100 characters
// and one of the category images. It edits a plain data object; OK takes the values only when
// the name is filled.
class TFrmCategory : public QDialog {
    Q_OBJECT
public:
    using TDialogMode = TTMCategoryEditController::TDialogMode;
    static constexpr int MaxNameLength = 100;

    TFrmCategory(TCategoryDataObject& data, TDialogMode mode, ITMUserPrompt& prompt, QWidget* parent = nullptr);

    // Shows the dialog modally; true when the user confirmed and `data` holds the new values.
    static bool Execute(TCategoryDataObject& data, TDialogMode mode, ITMUserPrompt& prompt, QWidget* parent);

    // False with the message "You must fill 'Name'" for an empty name; with `focus` the name
    // field then takes the input focus.
    bool Validate(bool focus);
    bool IsModified() const { return modified_; }

    QLineEdit* NameEdit() const { return eName_; }
    QComboBox* ImageCombo() const { return eImage_; }

    void accept() override;

private:
    void Fill();

    TCategoryDataObject& data_;
    TDialogMode mode_;
    ITMUserPrompt& prompt_;
    QLineEdit* eName_;
    QComboBox* eImage_;
    QDialogButtonBox* buttons_;
    bool modified_ = false;
};

// Lets the edit controller show this dialog over the active window, its messages going to
// `prompt`.
void InstallCategoryDialog(TTMCategoryEditController& controller, ITMUserPrompt& prompt);

} // namespace orlo
