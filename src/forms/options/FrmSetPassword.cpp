/*
 * Builds the "Create a new password" dialog from two masked, lower-casing fields and Ok and Cancel
 * buttons. MakeLowerCasePasswordEdit prepares each field, ActionOk validates before accepting, and
 * AskNewPassword runs the dialog modally and returns the typed password only when it was accepted.
 */
#include "forms/options/FrmSetPassword.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/core/TMServices.h"

namespace orlo {

void MakeLowerCasePasswordEdit(QLineEdit& edit, int maxLength)
{
    edit.setEchoMode(QLineEdit::Password);
    edit.setMaxLength(maxLength);
    // The edit itself is the connection's context, so the connection ends when the edit is
    // destroyed and the captured reference is never used after that.
    QObject::connect(&edit, &QLineEdit::textEdited, &edit, [&edit](const QString& text) {
        const QString lower = text.toLower();
        // Text that is already lower case is left alone, so ordinary typing causes no setText and
        // no cursor jump.
        if (lower == text)
            return;
        const int cursor = edit.cursorPosition();
        edit.setText(lower);
        edit.setCursorPosition(cursor);
    });
}

TFrmSetPassword::TFrmSetPassword(ITMUserPrompt& prompt, QWidget* parent)
    : TFrmBase(parent), prompt_(prompt), password_(new QLineEdit(this)), confirm_(new QLineEdit(this))
{
    setWindowTitle("Create a new password");
    MakeLowerCasePasswordEdit(*password_, MaxLength);
    MakeLowerCasePasswordEdit(*confirm_, MaxLength);
    password_->setAccessibleName("Type a new password:");
    confirm_->setAccessibleName("Type the new password again to confirm:");
    auto* form = new QFormLayout;
    form->addRow("Type a new password:", password_);
    form->addRow("Type the new password again to confirm:", confirm_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    // The buttons go through ActionOk and the base ActionCancel rather than straight to accept, so
    // the check in ActionOk decides whether the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { ActionOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { ActionCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::string TFrmSetPassword::Password() const
{
    return password_->text().toStdString();
}

void TFrmSetPassword::ActionOk()
{
    // Both fields are compared after lower-casing; two empty fields are still rejected because the
    // first must not be empty.
    if (!password_->text().isEmpty() && password_->text() == confirm_->text()) {
        accept();
        return;
    }
    password_->setFocus();
    prompt_.Information("Invalid Password");
}

std::optional<std::string> TFrmSetPassword::AskNewPassword(ITMUserPrompt& prompt, QWidget* parent)
{
    // Without a parent, the dialog is parented to the application's active window.
    TFrmSetPassword dialog(prompt, parent ? parent : QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The password is read after exec returns, while the dialog still exists on the stack.
    return dialog.Password();
}

} // namespace orlo
