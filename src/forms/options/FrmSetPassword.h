#pragma once

#include "widgets/dialogs/FrmBase.h"

#include <optional>
#include <string>

class QLineEdit;

namespace orlo {

class ITMUserPrompt;

// Makes a line edit a password field: masked, at most `maxLength` characters, and whatever is
// typed becomes lower case (passwords are entered in lower case).
void MakeLowerCasePasswordEdit(QLineEdit& edit, int maxLength);

// "Create a new password": the new password typed twice. OK closes only when the first field
// is not empty and both are equal; otherwise "Invalid Password" and the first field gets the
// focus.
class TFrmSetPassword : public TFrmBase {
    Q_OBJECT
public:
    static constexpr int MaxLength = 15;

    explicit TFrmSetPassword(ITMUserPrompt& prompt, QWidget* parent = nullptr);

    QLineEdit* PasswordEdit() const { return password_; }
    QLineEdit* ConfirmEdit() const { return confirm_; }
    std::string Password() const;

    void ActionOk() override;

    // Shows the dialog modally; the new password when it was closed with OK.
    static std::optional<std::string> AskNewPassword(ITMUserPrompt& prompt, QWidget* parent = nullptr);

private:
    ITMUserPrompt& prompt_;
    QLineEdit* password_;
    QLineEdit* confirm_;
};

} // namespace orlo
