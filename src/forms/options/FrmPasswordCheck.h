#pragma once

#include <QDialog>

class QLineEdit;

namespace orlo {

class ITMUserPrompt;

// "Enter password": asks for the password of a protected database. OK closes only on the
// expected password; each wrong try says "Invalid Password" and keeps the dialog open.
class TFrmPasswordCheck : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxLength = 15;

    TFrmPasswordCheck(std::string expected, ITMUserPrompt& prompt, QWidget* parent = nullptr);
    QLineEdit* PasswordEdit() const { return edit_; }

    // Shows the dialog modally; true when it was closed with OK.
    static bool AskPassword(const std::string& expected, ITMUserPrompt& prompt, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    std::string expected_;
    ITMUserPrompt& prompt_;
    QLineEdit* edit_;
};

} // namespace orlo
