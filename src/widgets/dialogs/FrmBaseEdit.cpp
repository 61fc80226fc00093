/*
 * Runs the life of an edit form over an IFrmEditData. SetData resets the controls, loads the data
 * in edit mode, sets the caption and clears modified. Controls passed to WatchForChanges set
 * modified, which enables both the OK action and the OK button. OK validates, writes the data,
 * sets accepted_ and closes through CloseHost: the host's drop-down when hosted, otherwise done().
 * Cancel, Escape, the close button and reject() all lead to ActionCancel.
 */
#include "widgets/dialogs/FrmBaseEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace orlo {

TFrmBaseEdit::TFrmBaseEdit(QWidget* parent, TMode mode, const QString& baseCaption)
    : TFrmBase(parent), baseCaption_(baseCaption), mode_(mode), actionOk_(new QAction(QStringLiteral("Ok"), this)),
      actionCancel_(new QAction(QStringLiteral("Cancel"), this))
{
    setWindowTitle(baseCaption_);
    // OK stays disabled until a change calls SetModified(true).
    actionOk_->setEnabled(false);
    connect(actionOk_, &QAction::triggered, this, [this] { ActionOk(); });
    connect(actionCancel_, &QAction::triggered, this, [this] { ActionCancel(); });
}

void TFrmBaseEdit::SetData(IFrmEditData* edited)
{
    data_ = edited;
    accepted_ = false;
    // InitControls runs first so LoadFromData overwrites the new-item defaults. SetModified(false)
    // comes last because loading fires the watched change signals, which would otherwise leave a
    // fresh form modified.
    InitControls();
    if (mode_ == TMode::Edit)
        LoadFromData();
    // GetCaption is virtual and may depend on the loaded data, so it runs after the load.
    setWindowTitle(GetCaption());
    SetModified(false);
}

void TFrmBaseEdit::CloseHost(int result)
{
    // A hosted form never reaches done(), so TFrmBase saves no window placement for it.
    if (host_ != nullptr)
        host_->ClosePopup();
    else
        done(result);
}

void TFrmBaseEdit::SetModified(bool modified)
{
    modified_ = modified;
    actionOk_->setEnabled(modified);
    if (okButton_ != nullptr)
        okButton_->setEnabled(modified);
}

void TFrmBaseEdit::ActionOk()
{
    // ok starts true and the base Validate leaves it untouched, so a form that does not override
    // Validate always accepts.
    bool ok = true;
    QString message;
    Validate(ok, message, true);
    if (!ok) {
        // An empty std::function falls back to the message box.
        if (ShowMessage)
            ShowMessage(message);
        else
            QMessageBox::information(this, windowTitle(), message, QMessageBox::Ok);
        return;
    }
    // The data is written only after validation passes. accepted_ is set before closing, so it is
    // already true when the host or done() reacts.
    SaveToData();
    accepted_ = true;
    CloseHost(QDialog::Accepted);
}

void TFrmBaseEdit::ActionCancel()
{
    accepted_ = false;
    CloseHost(QDialog::Rejected);
}

QDialogButtonBox* TFrmBaseEdit::CreateButtons(QWidget* parent)
{
    auto* box = new QDialogButtonBox(parent);
    okButton_ = box->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    cancelButton_ = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    okButton_->setObjectName(QStringLiteral("bOk"));
    cancelButton_->setObjectName(QStringLiteral("bCancel"));
    okButton_->setAccessibleName(QStringLiteral("Ok"));
    cancelButton_->setAccessibleName(QStringLiteral("Cancel"));
    // The form's key handling decides what Enter does, not a default button.
    okButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);
    // The button takes the current modified state, because CreateButtons may run after
    // SetModified.
    okButton_->setEnabled(modified_);
    connect(okButton_, &QPushButton::clicked, this, [this] { ActionOk(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { ActionCancel(); });
    return box;
}

void TFrmBaseEdit::WatchForChanges(QObject* control)
{
    // Every watched signal only sets modified; nothing here clears it again.
    const auto mark = [this] { SetModified(true); };
    if (auto* line = qobject_cast<QLineEdit*>(control))
        connect(line, &QLineEdit::textChanged, this, mark);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo box can change its text without changing its index, so both signals
        // count.
        connect(combo, &QComboBox::currentIndexChanged, this, mark);
        connect(combo, &QComboBox::editTextChanged, this, mark);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control))
        connect(button, &QAbstractButton::toggled, this, mark);
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        connect(spin, &QSpinBox::valueChanged, this, mark);
    else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(control))
        connect(dateTime, &QDateTimeEdit::dateTimeChanged, this, mark);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        connect(text, &QTextEdit::textChanged, this, mark);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        connect(plain, &QPlainTextEdit::textChanged, this, mark);
}

void TFrmBaseEdit::reject()
{
    // Escape and the window's close button come here.
    ActionCancel();
}

// The base accepts everything. Overrides clear ok and fill message, and focus says whether to move
// focus to the offending control.
void TFrmBaseEdit::Validate(bool& ok, QString& message, bool focus)
{
    (void)ok;
    (void)message;
    (void)focus;
}

QString TFrmBaseEdit::GetCaption() const
{
    // Example: a base caption "Task" in New mode gives "Task [ New ]".
    return baseCaption_ + (mode_ == TMode::New ? QStringLiteral(" [ New ]") : QStringLiteral(" [ Edit ]"));
}

void TFrmBaseEdit::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter carries the keypad modifier; any other modifier leaves the key alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Example: Ctrl+Enter keeps Ctrl after the mask and goes to the base handler unchanged.
    if (modifiers == Qt::NoModifier) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // When the form refuses Enter, the key is still kept from the base, so QDialog's
            // default-button handling does not run.
            if (CanAcceptByEnter()) {
                event->accept();
                if (actionOk_->isEnabled()) // as the OK button: nothing to take while unmodified
                    ActionOk();
            }
            return;
        }
        if (key == Qt::Key_Escape) {
            // Escape is kept from the base handler even when refused, because QDialog would call
            // reject(), which here cancels.
            event->accept();
            if (CanCancelByEsc())
                ActionCancel();
            return;
        }
    }
    // Other keys, and Enter or Escape with a modifier, get QDialog's normal handling.
    TFrmBase::keyPressEvent(event);
}

} // namespace orlo
