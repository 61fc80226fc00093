/*
 * Builds the "Enter password" dialog: a masked line edit that lower-cases what is typed, placed in
 * a form above Ok and Cancel. The overridden accept compares the field with the expected password
 * and closes only on a match. AskPassword runs the dialog modally and reports whether it was
 * accepted.
 */
#include "forms/options/FrmPasswordCheck.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/core/TMServices.h"

namespace orlo {

TFrmPasswordCheck::TFrmPasswordCheck(std::string expected, ITMUserPrompt& prompt, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), expected_(std::move(expected)),
      prompt_(prompt), edit_(new QLineEdit(this))
{
    setWindowTitle("Enter password");
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMaxLength(MaxLength);
    // Passwords are entered in lower case, whatever the keyboard gives.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText moves the cursor to the end, so the position is saved first and restored
        // afterwards; typing in the middle of the text keeps its place.
        const int cursor = edit_->cursorPosition();
        edit_->setText(text.toLower());
        edit_->setCursorPosition(cursor);
    });
    auto* form = new QFormLayout;
    form->addRow("Password:", edit_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmPasswordCheck::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmPasswordCheck::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TFrmPasswordCheck::accept()
{
    // The match is exact on the UTF-8 text; with an empty expected password, an empty field is
    // accepted.
    if (edit_->text().toStdString() == expected_) {
        QDialog::accept();
        return;
    }
    // On a wrong try the dialog stays open, and the whole text is selected so the next try
    // replaces it.
    prompt_.Information("Invalid Password");
    edit_->setFocus();
    edit_->selectAll();
}

bool TFrmPasswordCheck::AskPassword(const std::string& expected, ITMUserPrompt& prompt, QWidget* parent)
{
    TFrmPasswordCheck dialog(expected, prompt, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace orlo
