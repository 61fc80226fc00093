// The task dialog's behaviour: filling and reading the controls, validation, and the rules that
// keep status, complete, due date, recurrence and reminder controls consistent. The category,
// e-mail, sound, hyperlink and OK/Cancel handling are in FrmTaskActions.cpp.
#include "forms/taskeditor/FrmTask.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>

#include "controllers/notes/RichEditController.h"
#include "controllers/categories/TMCategoryTreeController.h"
#include "controllers/taskedit/TaskDataObject.h"
#include "forms/taskeditor/TaskCategoryBox.h"
#include "controllers/framework/DateConversion.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "richtext/NotePlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "widgets/editors/DurationEdit.h"
#include "widgets/editors/OptionalDateTimeEdit.h"

namespace orlo {
namespace {

// These are the status values kept as item data in the status box and in the data object's Status.
// StatusRule, CompleteChanged and SaveToData branch on them.
enum TStatus : int { stCreated = 0, stOpen = 1, stWaiting = 2, stPutOnHold = 3, stCancelled = 4, stOk = 5 };
// One minute in day units (1/MinutesPerDay), used to step just before a rule's start.
constexpr double OneMinute = 1.0 / MinutesPerDay;

// Falls back to the first item when no item carries the value, for example a stored priority the
// box doesn't list.
void SelectByData(QComboBox* box, int value)
{
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

// Notes are stored as lists of lines; joining them with '\n' gives the text the RTF reader and
// setPlainText take.
QString JoinLines(const TTMLines& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

// Reverses JoinLines. Empty text gives no lines rather than one empty line, and a trailing '\r' is
// dropped, so "a\r\nb" gives {"a", "b"}.
TTMLines SplitLines(const QString& text)
{
    TTMLines lines;
    if (text.isEmpty())
        return lines;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        lines.push_back(line.toString().toStdString());
    }
    return lines;
}

} // namespace

TTaskDataObject& TFrmTask::TaskData() const
{
    // Dereferences the data object without a check, so callers need data attached.
    // UpdateDueDateControls and ShowNextDueDate test for null instead.
    return *DataAs<TTaskDataObject>();
}

void TFrmTask::ConnectRules()
{
    // Rule handlers skip while loading_ is set, so filling controls from code triggers no cascade
    // of rules or modified flags.
    connect(eStatus_, &QComboBox::currentIndexChanged, this, [this] {
        if (!loading_)
            StatusRule();
    });
    // CompleteChanged checks loading_ itself.
    connect(eComplete_, &QSpinBox::valueChanged, this, [this] { CompleteChanged(); });
    connect(bCheck_, &QToolButton::clicked, this, [this] { CheckDone(); });
    connect(eIsDueDate_, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            UpdateDueDateControls();
    });
    // Only the radio being turned on reacts; the one turned off also emits toggled.
    connect(erOnce_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_)
            OnceChosen();
    });
    connect(erReccurence_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !loading_)
            RecurrenceChosen();
    });
    connect(bEditRule_, &QToolButton::clicked, this, [this] { EditCurrentRule(); });
    connect(bRuleHint_, &QToolButton::clicked, this, [this] { ShowRuleDescription(); });
    connect(eIsReminder_, &QCheckBox::toggled, this, [this] {
        if (!loading_)
            ReminderFlagChanged();
    });
    for (QRadioButton* kind : {rReminderOnce_, rReminderRelative_})
        connect(kind, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !loading_)
                UpdateReminderControls();
        });
    // Typing in the sound field keeps soundFile_ current for Validate, PlaySoundFile and
    // SaveToData.
    connect(eReminderFile_, &QLineEdit::textChanged, this, [this](const QString& text) { soundFile_ = text; });
    connect(bBrowseSound_, &QToolButton::clicked, this, [this] { BrowseSound(); });
    connect(bPlaySound_, &QToolButton::clicked, this, [this] { PlaySoundFile(); });
    // Finishing the typed edit and picking a listed address both record the address.
    connect(eReminderEMail_->lineEdit(), &QLineEdit::editingFinished, this, [this] { EMailChanged(); });
    connect(eReminderEMail_, &QComboBox::activated, this, [this] { EMailChanged(); });
}

void TFrmTask::InitControls()
{
    // loading_ stays set through the resets, so status, check box and radio changes here run no
    // rule handlers.
    loading_ = true;
    const TDateTime now = kernel_.GetServices().Clock.Now();
    const QDateTime qNow = ToQDateTime(now);
    const QDate today = qNow.date();
    eName_->clear();
    SelectByData(ePriority_, 2);
    eIsDueDate_->setChecked(false);
    // Due dates are limited to 3650 days either side of today.
    eDueDate_->setDateRange(today.addDays(-3650), today.addDays(3650));
    eDueDate_->SetValue(QDateTime(today, QTime(0, 0)));
    eDueTime_->SetValue(qNow);
    eNoteSmall_->clear();
    eNoteSmall_->document()->setModified(false);
    eEstimatedTime_->SetMinutes(0);
    eActualTime_->SetMinutes(0);
    eIsReminder_->setChecked(false);
    eReminderDate_->SetValue(QDateTime(today, QTime(0, 0)));
    eReminderTime_->SetValue(qNow);
    rReminderOnce_->setChecked(true);
    eRemindRelativeValue_->setValue(1);
    eRemindRelativeKind_->setCurrentIndex(0);
    soundFile_.clear();
    eReminderFile_->clear();
    eReminderEMail_->setEditText(QString());
    lastEMail_.clear();
    chReminderMsgBox_->setChecked(true);
    SelectByData(eStatus_, stCreated);
    eComplete_->setValue(0);
    eFileURL_->clear();
    for (QLineEdit* checkpoint : checkpoints_)
        checkpoint->clear();
    categoryId_.clear();
    eCategory_->SetCategoryName(QString());
    pages_->setCurrentWidget(tabGeneral_);
    UpdateReminderControls();
    UpdateDueDateControls();
    loading_ = false;
    // StatusRule runs after loading_ is cleared. It applies stCreated (complete 0 and enabled) and
    // also sets the modified flag.
    StatusRule();
    UpdateDueDateControls();
}

void TFrmTask::LoadFromData()
{
    TTaskDataObject& edited = TaskData();
    loading_ = true;
    eName_->setText(QString::fromStdString(edited.Name));
    SelectByData(ePriority_, edited.Priority);
    SetCategoryFromID(QString::fromStdString(edited.CategoryID));
    // RTF is preferred. If it fails to parse, and whenever no RTF is stored, the plain lines fill
    // the note.
    if (!edited.NoteRTF.empty()) {
        if (!ReadRtf(JoinLines(edited.NoteRTF), *eNoteSmall_->document()).ok)
            eNoteSmall_->setPlainText(JoinLines(edited.NotePlain));
    } else {
        eNoteSmall_->setPlainText(JoinLines(edited.NotePlain));
    }
    // Cleared so that SaveToData can tell whether the user edited the note.
    eNoteSmall_->document()->setModified(false);
    eIsDueDate_->setChecked(edited.HasDueDate);
    if (edited.RecurrenceKind == rkOnce) {
        erOnce_->setChecked(true);
        // A one-off task's due date and time both come from the start of its rkOnce rule. The date
        // edit gets midnight of that day and the time edit the full value.
        if (const ITMRecurrenceRule* once = edited.RecurrenceRules.FindByKind(rkOnce)) {
            const QDateTime start = ToQDateTime(once->GetStart());
            eDueDate_->SetValue(start.isValid() ? QDateTime(start.date(), QTime(0, 0)) : QDateTime());
            eDueTime_->SetValue(start);
        }
        eNextDueDate_->clear();
    } else {
        erReccurence_->setChecked(true);
        ShowNextDueDate();
    }
    eIsReminder_->setChecked(edited.ReminderEnabled);
    // A zero reminder date leaves the date edit empty. The time edit gets the date plus the
    // time-of-day part of ReminderTime.
    eReminderDate_->SetValue(edited.ReminderDate == 0 ? QDateTime() : ToQDateTime(DateOf(edited.ReminderDate)));
    eReminderTime_->SetValue(ToQDateTime(DateOf(edited.ReminderDate) + TimeOf(edited.ReminderTime)));
    soundFile_ = QString::fromStdString(edited.ReminderSoundFile);
    eReminderFile_->setText(soundFile_);
    eReminderEMail_->setEditText(QString::fromStdString(edited.ReminderEMail));
    lastEMail_ = eReminderEMail_->currentText();
    chReminderMsgBox_->setChecked(edited.ReminderShowMessage);
    (edited.ReminderKind == 1 ? rReminderRelative_ : rReminderOnce_)->setChecked(true);
    eRemindRelativeValue_->setValue(edited.ReminderBeforeValue);
    // A unit outside 0..3 falls back to the first unit.
    eRemindRelativeKind_->setCurrentIndex(edited.ReminderBeforeUnit < 4 ? edited.ReminderBeforeUnit : 0);
    // Complete is set while loading_ is on, so CompleteChanged ignores it. StatusRule at the end
    // then adjusts it to the loaded status: an Open task with complete 0 shows 1.
    eComplete_->setValue(edited.Complete);
    SelectByData(eStatus_, edited.Status);
    eFileURL_->setText(QString::fromStdString(edited.URL));
    eEstimatedTime_->SetValue(edited.EstimatedTime);
    eActualTime_->SetValue(edited.ActualTime);
    // The four read-only fields show when the task was created, opened, completed and modified.
    const std::string* texts[] = {&edited.DateCreatedText, &edited.DateOpenedText, &edited.DateCompletedText,
                                  &edited.DateModifiedText};
    for (int i = 0; i < 4; ++i)
        checkpoints_[i]->setText(QString::fromStdString(*texts[i]));
    UpdateDueDateControls();
    loading_ = false;
    StatusRule();
}

void TFrmTask::SaveToData()
{
    TTaskDataObject& edited = TaskData();
    edited.Name = eName_->text().toStdString();
    edited.Priority = static_cast<std::uint8_t>(ePriority_->currentData().toInt());
    edited.CategoryID = categoryId_.toStdString();
    // An untouched note keeps its text as stored, whatever program wrote it.
    if (eNoteSmall_->document()->isModified() || IsNewMode()) {
        const QTextDocument& note = *eNoteSmall_->document();
        edited.NotePlain = SplitLines(NotePlainText(note));
        edited.NoteRTF = note.isEmpty() ? TTMLines() : SplitLines(WriteRtf(note));
    }
    edited.HasDueDate = eIsDueDate_->isChecked();
    // The once rule's start is rebuilt from the date edit's day plus the time edit's time of day,
    // or plus 0 when the time is empty. Without a date, or without an rkOnce rule, the start is
    // left as it was.
    if (erOnce_->isChecked()) {
        edited.RecurrenceKind = rkOnce;
        ITMRecurrenceRule* once = edited.RecurrenceRules.FindByKind(rkOnce);
        const QDateTime date = eDueDate_->Value();
        if (once != nullptr && date.isValid()) {
            const QDateTime time = eDueTime_->Value();
            once->SetStart(DateOf(FromQDateTime(date)) + (time.isValid() ? TimeOf(FromQDateTime(time)) : 0));
        }
    } else {
        // Remembers the recurring kind, so RecurrenceChosen can restore it after a switch to once
        // and back.
        edited.LastRecurrenceKind = edited.RecurrenceKind;
    }
    edited.ReminderEnabled = eIsReminder_->isChecked();
    const QDateTime reminderDate = eReminderDate_->Value();
    const QDateTime reminderTime = eReminderTime_->Value();
    // ReminderDate holds only the day, while ReminderTime holds day plus time of day: day D at
    // 12:00 stores D + 0.5. An empty edit stores 0.
    edited.ReminderDate = reminderDate.isValid() ? DateOf(FromQDateTime(reminderDate)) : 0;
    edited.ReminderTime = reminderTime.isValid() ? edited.ReminderDate + TimeOf(FromQDateTime(reminderTime)) : 0;
    edited.ReminderSoundFile = soundFile_.toStdString();
    edited.ReminderEMail = eReminderEMail_->currentText().toStdString();
    edited.ReminderShowMessage = chReminderMsgBox_->isChecked();
    edited.ReminderKind = rReminderRelative_->isChecked() ? 1 : 0;
    edited.ReminderBeforeValue = eRemindRelativeValue_->value();
    // max turns currentIndex -1 (nothing selected) into unit 0.
    edited.ReminderBeforeUnit = static_cast<std::uint8_t>(std::max(0, eRemindRelativeKind_->currentIndex()));
    edited.Complete = eComplete_->value();
    edited.Status = static_cast<std::uint8_t>(eStatus_->currentData().toInt());
    edited.URL = eFileURL_->text().toStdString();
    edited.EstimatedTime = eEstimatedTime_->GetValue();
    edited.ActualTime = eActualTime_->GetValue();
    // The task counts as done when cancelled, ok or 100 percent complete.
    edited.Done = edited.Status == stCancelled || edited.Status == stOk || edited.Complete == 100;
}

void TFrmTask::Validate(bool& ok, QString& message, bool focus)
{
    // Each check pairs its failure condition with a message and with the page and control to show.
    struct TCheck {
        bool failed;
        const char* text;
        QWidget* page;
        QWidget* control;
    };
    const bool reminder = eIsReminder_->isChecked();
    const bool at = reminder && rReminderOnce_->isChecked();
    const bool before = reminder && rReminderRelative_->isChecked();
    // A sound path matters only with the reminder on, and an empty path is allowed.
    const bool soundMissing = reminder && !soundFile_.isEmpty() && !QFileInfo(soundFile_).isFile();
    const TCheck checks[] = {
        {eName_->text().isEmpty(), "You must fill 'Name'", tabGeneral_, eName_},
        {categoryId_.isEmpty(), "You must select 'Category'", tabGeneral_, eCategory_},
        {eIsDueDate_->isChecked() && erOnce_->isChecked() && eDueDate_->IsEmpty(), "You must fill 'Due Date'",
         tabGeneral_, eDueDate_},
        {at && eReminderDate_->IsEmpty(), "You must fill 'Reminder Date'", tabReminder_, eReminderDate_},
        {at && eReminderTime_->IsEmpty(), "You must fill 'Reminder Time'", tabReminder_, eReminderTime_},
        {before && (eRemindRelativeValue_->text().isEmpty() || eRemindRelativeValue_->value() < 1),
         "You must fill 'Before'.", tabReminder_, eRemindRelativeValue_},
        {before && eRemindRelativeKind_->currentIndex() < 0, "You must fill 'Before Kind'.", tabReminder_,
         eRemindRelativeKind_},
        {soundMissing, nullptr, tabReminder_, eReminderFile_},
    };
    // The checks run in list order and stop at the first failure, so one message is reported. When
    // all checks pass, ok and message are left untouched.
    for (const TCheck& check : checks) {
        if (!check.failed)
            continue;
        ok = false;
        // The sound check has no fixed text; its message names the missing path.
        message = check.text != nullptr ? QString::fromLatin1(check.text)
                                        : QStringLiteral("Sound file ('%1') wasn't found").arg(soundFile_);
        // The page switches and the control takes focus only when the caller asks for focus.
        if (focus)
            ShowPage(check.page, check.control);
        return;
    }
}

QString TFrmTask::GetCaption() const
{
    return IsNewMode() ? QStringLiteral("Create Task") : QStringLiteral("Edit Task");
}

void TFrmTask::ShowPage(QWidget* page, QWidget* control)
{
    pages_->setCurrentWidget(page);
    control->setFocus(Qt::OtherFocusReason);
}

// ---- status and complete ----

void TFrmTask::StatusRule()
{
    // loading_ is set so that the value changes made here don't run CompleteChanged; the caller's
    // loading_ is restored afterwards.
    const bool wasLoading = loading_;
    loading_ = true;
    const int complete = eComplete_->value();
    switch (eStatus_->currentData().toInt()) {
    case stCreated:
        eComplete_->setValue(0);
        eComplete_->setEnabled(true);
        break;
    case stOpen:
        // Open keeps complete strictly between 0 and 100: 100 becomes 99 and 0 becomes 1.
        if (complete == 100)
            eComplete_->setValue(99);
        else if (complete == 0)
            eComplete_->setValue(1);
        eComplete_->setEnabled(true);
        break;
    // Waiting keeps the current value and locks the spin box.
    case stWaiting:
        eComplete_->setEnabled(false);
        break;
    // On hold resets 100 to 0 and keeps any other value.
    case stPutOnHold:
        if (complete == 100)
            eComplete_->setValue(0);
        eComplete_->setEnabled(false);
        break;
    default: // cancelled and ok
        eComplete_->setValue(100);
        eComplete_->setEnabled(false);
        break;
    }
    loading_ = wasLoading;
    // The task is marked modified only when StatusRule was not called during loading.
    if (!loading_)
        SetModified(true);
}

void TFrmTask::CompleteChanged()
{
    // Also returns while the spin box is disabled, since the status then fixes the value.
    if (loading_ || !eComplete_->isEnabled())
        return;
    const int complete = eComplete_->value();
    const int status = eStatus_->currentData().toInt();
    int newStatus = status;
    // Any value from 1 to 99 makes the status Open, and 100 makes it Ok unless it is already
    // cancelled or ok; 0 keeps the status. Example: Created with 50 becomes Open.
    if (complete >= 1 && complete <= 99 && status != stOpen)
        newStatus = stOpen;
    else if (complete == 100 && status != stCancelled && status != stOk)
        newStatus = stOk;
    if (newStatus != status) {
        // The box is switched under loading_, so its handler stays quiet. StatusRule is then
        // called directly to apply the new status's rule.
        loading_ = true;
        SelectByData(eStatus_, newStatus);
        loading_ = false;
        // Focus moves to the status box because StatusRule then disables the spin box.
        if (newStatus == stOk)
            eStatus_->setFocus(Qt::OtherFocusReason);
        StatusRule();
    }
    SetModified(true);
}

void TFrmTask::CheckDone()
{
    // This relies on the status box's change handler. If Ok is already selected, no signal fires
    // and nothing changes.
    SelectByData(eStatus_, stOk); // the status rule makes complete 100
}

// ---- due date, once and recurrence ----

void TFrmTask::UpdateDueDateControls()
{
    // Null while no data is attached; the radios then keep their current state.
    const TTaskDataObject* edited = DataAs<TTaskDataObject>();
    const bool due = eIsDueDate_->isChecked();
    if (edited != nullptr) {
        const bool wasLoading = loading_;
        loading_ = true;
        (edited->RecurrenceKind == rkOnce ? erOnce_ : erReccurence_)->setChecked(true);
        loading_ = wasLoading;
    }
    const bool once = erOnce_->isChecked();
    erOnce_->setEnabled(due);
    erReccurence_->setEnabled(due);
    // With once, the date and time are editable; with recurrence, the next-due field and the rule
    // buttons are; with no due date, none of them is.
    eDueDate_->setEnabled(due && once);
    eDueTime_->setEnabled(due && once);
    eNextDueDate_->setEnabled(due && !once);
    bEditRule_->setEnabled(due && !once);
    bRuleHint_->setEnabled(due && !once && !eNextDueDate_->toolTip().isEmpty());
    // ShowNextDueDate sets the tooltip that enables the hint button.
    ShowNextDueDate();
    bRuleHint_->setEnabled(due && !once && !eNextDueDate_->toolTip().isEmpty());
    // Which reminder controls are enabled depends on the due date and recurrence state just set.
    UpdateReminderControls();
}

void TFrmTask::ShowNextDueDate()
{
    const TTaskDataObject* edited = DataAs<TTaskDataObject>();
    const ITMRecurrenceRule* rule = edited != nullptr ? edited->CurrentRule() : nullptr;
    // Shows "-" with no tooltip for a one-off task, for missing data or when no rule exists. An
    // empty tooltip also keeps the hint button disabled.
    if (edited == nullptr || edited->RecurrenceKind == rkOnce || rule == nullptr) {
        eNextDueDate_->setText(QStringLiteral("-"));
        eNextDueDate_->setToolTip(QString());
        return;
    }
    eNextDueDate_->setToolTip(QString::fromStdString(rule->GetDescription(kernel_.GetServices().Locale)));
    // The search starts one minute before the rule's start rather than at the clock's time, so the
    // field depends on the rule alone. An invalid result shows "-".
    const QDateTime next = ToQDateTime(rule->NextOccurrence(rule->GetStart() - OneMinute));
    const QLocale locale;
    eNextDueDate_->setText(next.isValid() ? locale.toString(next.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                                locale.toString(next.time(), QLocale::LongFormat)
                                          : QStringLiteral("-"));
}

void TFrmTask::OnceChosen()
{
    // Writes the kind to the data; UpdateDueDateControls then syncs the radios from it.
    TaskData().RecurrenceKind = rkOnce;
    UpdateDueDateControls();
}

void TFrmTask::RecurrenceChosen()
{
    TTaskDataObject& edited = TaskData();
    // When the last kind was once, the wizard opens with rkHourly as the rule to edit. Otherwise
    // the previous recurring kind returns without the wizard.
    if (edited.LastRecurrenceKind == rkOnce) {
        std::uint8_t kind = rkHourly;
        edited.RecurrenceKind = kind;
        // When no wizard function is set, this counts as cancelled.
        if (editRecurrence_ && editRecurrence_(edited.RecurrenceRules, kind)) {
            edited.RecurrenceKind = kind;
            edited.LastRecurrenceKind = kind;
        } else {
            edited.RecurrenceKind = rkOnce; // nothing chosen: the task stays a one-off
        }
    } else {
        edited.RecurrenceKind = edited.LastRecurrenceKind;
    }
    UpdateDueDateControls();
}

void TFrmTask::EditCurrentRule()
{
    TTaskDataObject& edited = TaskData();
    // Needs recurrence chosen and a wizard. A cancelled wizard changes nothing and leaves the
    // modified flag alone.
    if (!erReccurence_->isChecked() || !editRecurrence_)
        return;
    std::uint8_t kind = edited.RecurrenceKind;
    if (!editRecurrence_(edited.RecurrenceRules, kind))
        return;
    edited.RecurrenceKind = kind;
    edited.LastRecurrenceKind = kind;
    UpdateDueDateControls();
    SetModified(true);
}

void TFrmTask::ShowRuleDescription()
{
    // The tooltip holds the rule description that ShowNextDueDate set.
    const QString hint = eNextDueDate_->toolTip();
    if (!erReccurence_->isChecked() || hint.isEmpty())
        return;
    QMessageBox::information(this, windowTitle(), hint, QMessageBox::Ok);
}

// ---- reminder ----

void TFrmTask::UpdateReminderControls()
{
    const bool wasLoading = loading_;
    loading_ = true;
    const bool reminder = eIsReminder_->isChecked();
    const bool due = eIsDueDate_->isChecked();
    // Recurrence counts only while its radio is enabled, that is, while a due date is set.
    const bool recurrence = erReccurence_->isChecked() && erReccurence_->isEnabled();
    // "Before" needs a due date to count back from. "At" is unavailable for a recurring due task,
    // which forces "Before".
    rReminderRelative_->setEnabled(due && reminder);
    rReminderOnce_->setEnabled(reminder && !(due && erReccurence_->isChecked()));
    if (recurrence)
        rReminderRelative_->setChecked(true);
    // When "Before" is checked but has become disabled, for example after the due date was
    // unticked, the choice falls back to "At".
    if (rReminderRelative_->isChecked() && !rReminderRelative_->isEnabled() && reminder)
        rReminderOnce_->setChecked(true);
    const bool before = rReminderRelative_->isChecked() && rReminderRelative_->isEnabled();
    eRemindRelativeValue_->setEnabled(before);
    eRemindRelativeKind_->setEnabled(before);
    const bool at = rReminderOnce_->isChecked() && rReminderOnce_->isEnabled() && reminder;
    eReminderDate_->setEnabled(at);
    eReminderTime_->setEnabled(at);
    for (QWidget* control : std::initializer_list<QWidget*>{eReminderEMail_, chReminderMsgBox_, eReminderFile_,
                                                            bBrowseSound_, bPlaySound_})
        control->setEnabled(reminder);
    loading_ = wasLoading;
}

void TFrmTask::ReminderFlagChanged()
{
    // On either toggle of the reminder flag, with a due date set and "At" chosen, the reminder is
    // prefilled. A one-off task copies the due date and time; a recurring one uses the rule's next
    // occurrence after now, with the date set to midnight.
    if (eIsDueDate_->isChecked() && rReminderOnce_->isChecked()) {
        if (erOnce_->isChecked()) {
            eReminderDate_->SetValue(eDueDate_->Value());
            eReminderTime_->SetValue(eDueTime_->Value());
        } else if (const ITMRecurrenceRule* rule = TaskData().CurrentRule()) {
            const QDateTime next = ToQDateTime(rule->NextOccurrence(kernel_.GetServices().Clock.Now()));
            eReminderDate_->SetValue(next.isValid() ? QDateTime(next.date(), QTime(0, 0)) : QDateTime());
            eReminderTime_->SetValue(next);
        }
    }
    UpdateReminderControls();
}

} // namespace orlo
