// The task dialog's category drop-down, recent e-mails, sound test, hyperlink, and the guards of
// OK and Cancel.
#include "forms/taskeditor/FrmTask.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QUrl>

#include "forms/categories/FrmCategoryTree.h"
#include "forms/taskeditor/TaskCategoryBox.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMKernel.h"
#include "platform/SoundPlayer.h"
#include "widgets/editors/DurationEdit.h"

namespace orlo {
namespace {

// True while the box's drop-down list is showing. A box without a view counts as closed.
bool PopupOpen(const QComboBox* box)
{
    return box->view() != nullptr && box->view()->isVisible();
}

} // namespace

// ---- category ----

void TFrmTask::ChooseCategory(ITMCategory* category)
{
    // A null choice leaves the stored ID, the shown name and the modified flag unchanged.
    if (category == nullptr)
        return;
    // SaveToData stores the ID; the box only shows the name.
    categoryId_ = QString::fromStdString(category->GetIDString());
    eCategory_->SetCategoryName(QString::fromStdString(category->GetName()));
    SetModified(true);
}

void TFrmTask::SetCategoryFromID(const QString& id)
{
    // An empty ID skips the lookup. An ID the category manager no longer finds clears both the
    // stored ID and the shown name, so Validate then asks for a category. Unlike ChooseCategory,
    // this does not touch the modified flag.
    ITMCategory* category = id.isEmpty() ? nullptr : kernel_.GetCategoryManager().FindByID(id.toStdString());
    categoryId_ = category != nullptr ? id : QString();
    eCategory_->SetCategoryName(category != nullptr ? QString::fromStdString(category->GetName()) : QString());
}

void TFrmTask::OpenCategoryDropDown()
{
    // The tree receives the current category, or null when none is chosen yet.
    ITMCategory* current =
        categoryId_.isEmpty() ? nullptr : kernel_.GetCategoryManager().FindByID(categoryId_.toStdString());
    categoryForm_->Popup(eCategory_, current);
}

void TFrmTask::CategoryDropDownClosed()
{
    // The tree may have deleted or renamed the chosen category meanwhile.
    const bool wasModified = Modified();
    // Looking up the ID again refreshes or clears the shown name. The modified flag is saved and
    // restored around it, so opening and closing the drop-down alone does not mark the task
    // changed.
    SetCategoryFromID(categoryId_);
    SetModified(wasModified);
}

bool TFrmTask::eventFilter(QObject* watched, QEvent* event)
{
    // The tree form hiding is what signals that the drop-down closed. The event is still passed on
    // to the base filter.
    if (watched == categoryForm_ && event->type() == QEvent::Hide)
        CategoryDropDownClosed();
    return TFrmBaseEdit::eventFilter(watched, event);
}

// ---- e-mail, sound and hyperlink ----

void TFrmTask::EMailChanged()
{
    const QString value = eReminderEMail_->currentText();
    // Returns while loading, for empty text, and for the address handled last. The last case
    // matters because editingFinished and activated can both fire for one entry.
    if (loading_ || value.isEmpty() || value == lastEMail_)
        return;
    lastEMail_ = value;
    // A known address is moved to the end rather than added twice. The newest address is therefore
    // last, and the list drops items from index 0 beyond MaxRecentEMails: an 11th address removes
    // the oldest.
    const int present = eReminderEMail_->findText(value);
    if (present >= 0)
        eReminderEMail_->removeItem(present);
    eReminderEMail_->addItem(value);
    while (eReminderEMail_->count() > MaxRecentEMails)
        eReminderEMail_->removeItem(0);
    // Puts the chosen address back in the edit field after the list was rearranged.
    eReminderEMail_->setEditText(value);
}

void TFrmTask::BrowseSound()
{
    const QString filter = QStringLiteral("Media files (*.wav)");
    // When BrowseFile is set it replaces the file dialog. An empty result means no file was
    // chosen, and nothing changes.
    const QString file = BrowseFile ? BrowseFile(QStringLiteral("Sound"), SoundFolder, filter)
                                    : QFileDialog::getOpenFileName(this, QStringLiteral("Sound"), SoundFolder, filter);
    if (file.isEmpty())
        return;
    soundFile_ = file;
    eReminderFile_->setText(file);
    SetModified(true);
}

void TFrmTask::PlaySoundFile()
{
    // An empty path or one that is not a file plays nothing; Validate reports a missing file
    // instead.
    if (soundFile_.isEmpty() || !QFileInfo(soundFile_).isFile())
        return;
    // When PlaySound is set it replaces PlaySoundAndWait.
    if (PlaySound)
        PlaySound(soundFile_);
    else
        PlaySoundAndWait(soundFile_);
}

void TFrmTask::BrowseHyperlink()
{
    const QString filter = QStringLiteral("All files (*)");
    const QString file = BrowseFile
                             ? BrowseFile(QStringLiteral("Document/URL"), QString(), filter)
                             : QFileDialog::getOpenFileName(this, QStringLiteral("Document/URL"), QString(), filter);
    if (!file.isEmpty())
        eFileURL_->setText(file);
}

void TFrmTask::OpenHyperlinkTarget()
{
    const QString target = eFileURL_->text().trimmed();
    if (target.isEmpty())
        return;
    if (OpenHyperlink) {
        OpenHyperlink(target);
        return;
    }
    // An existing path opens as a local file URL. Any other text goes through QUrl::fromUserInput,
    // which builds a URL from typed text.
    if (QFileInfo(target).exists())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
    else
        QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

// ---- OK and Cancel ----

bool TFrmTask::NoteHasFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus inside either note box counts, child widgets included, so Enter stays with the note
    // editor.
    return focus != nullptr &&
           (focus == eNote_ || focus == eNoteSmall_ || eNote_->isAncestorOf(focus) || eNoteSmall_->isAncestorOf(focus));
}

bool TFrmTask::TrackedDropDownOpen() const
{
    // dropDownOpen_ covers the category tree; the other boxes are checked through their own popup
    // lists. While any of them is open, Enter and Esc belong to that list.
    return dropDownOpen_ || PopupOpen(ePriority_) || PopupOpen(eEstimatedTime_) || PopupOpen(eActualTime_) ||
           PopupOpen(eStatus_) || PopupOpen(eRemindRelativeKind_);
}

bool TFrmTask::CanAcceptByEnter() const
{
    return !NoteHasFocus() && !TrackedDropDownOpen();
}

bool TFrmTask::CanCancelByEsc() const
{
    return !TrackedDropDownOpen();
}

void TFrmTask::ActionOk()
{
    // While a note has focus, OK does nothing.
    if (NoteHasFocus())
        return;
    // Taking the focus finishes an edit in progress (a typed duration, say).
    if (OkButton()->isEnabled())
        OkButton()->setFocus(Qt::OtherFocusReason);
    else
        pages_->setFocus(Qt::OtherFocusReason);
    TFrmBaseEdit::ActionOk();
}

void TFrmTask::ActionCancel()
{
    // While a tracked drop-down is open, Cancel leaves the dialog open.
    if (TrackedDropDownOpen())
        return;
    TFrmBaseEdit::ActionCancel();
}

} // namespace orlo
