/*
 * Builds a modal prompt with one labelled line edit and Ok and Cancel buttons. Ok is enabled only
 * while the text is not empty, and accept() refuses an empty text as well. Ask therefore returns
 * either a non-empty text or nothing. Ask runs the prompt on the stack and reads the text after
 * exec() returns.
 */
#include "widgets/dialogs/FrmInputText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlo {

TFrmInputText::TFrmInputText(const QString& question, const QString& label, const QString& value, QWidget* parent)
    : TFrmBase(parent), label_(new QLabel(label, this)), edit_(new QLineEdit(value, this)), ok_(nullptr)
{
    // CustomizeWindowHint drops the default decorations, leaving only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(question);
    setObjectName("FrmInputText");
    label_->setBuddy(edit_);
    edit_->setAccessibleName(label);
    edit_->setMinimumWidth(260);
    // The starting value is selected, so typing replaces it.
    edit_->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton("Ok", QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    // As the default button, Ok is pressed by Enter in the line edit.
    ok_->setDefault(true);
    ok_->setAccessibleName("Ok");
    cancel->setAccessibleName("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmInputText::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFrmInputText::reject);

    const auto updateOk = [this] { ok_->setEnabled(!edit_->text().isEmpty()); };
    connect(edit_, &QLineEdit::textChanged, this, updateOk);
    // Called once now, so an empty starting value starts with Ok disabled.
    updateOk();

    auto* form = new QFormLayout;
    form->addRow(label_, edit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString TFrmInputText::Text() const
{
    return edit_->text();
}

std::optional<QString> TFrmInputText::Ask(const QString& question, const QString& label, const QString& value,
                                          QWidget* parent)
{
    TFrmInputText prompt(question, label, value, parent);
    // Cancel, Escape and the close button all end as Rejected.
    if (prompt.exec() != QDialog::Accepted)
        return std::nullopt;
    return prompt.Text();
}

void TFrmInputText::accept()
{
    // The disabled "Ok" already refuses an empty text; this also covers accept() called directly.
    if (edit_->text().isEmpty())
        return;
    // QDialog::accept calls done(Accepted), so TFrmBase::done still saves the placement.
    TFrmBase::accept();
}

} // namespace orlo
