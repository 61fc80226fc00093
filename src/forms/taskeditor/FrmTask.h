#pragma once

#include <QString>

#include <cstdint>
#include <functional>

#include "widgets/dialogs/FrmBaseEdit.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSettings;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace orlo {

class ITMKernel;
class ITMCategory;
class ITMRecurrenceRuleList;
class TDurationEdit;
class TFrmCategoryTree;
class TOptionalDateTimeEdit;
class TRichEditController;
class TTMCategoryEditController;
class TTMCategoryTreeController;
class TTaskCategoryBox;
class TTaskDataObject;

// The task dialog, "Create Task" or "Edit Task": pages "General", "Reminder", "Hyperlink",
// "Note" and "Info" over a task's transfer object. It keeps the status and the percentage
// complete in step, enables the due-date, recurrence and reminder controls by their rules,
// chooses the category in a drop-down category tree and keeps the two note boxes showing the
// same rich text. Its placement file also remembers the last category, the recent e-mail
// addresses and, for new tasks, the last due date and reminder settings.
class TFrmTask : public TFrmBaseEdit {
    Q_OBJECT
public:
    // Opens the recurrence wizard over the rule list with `kind` as the rule to edit; true
    // when the user finished it (the list and `kind` then hold the choice).
    using TEditRecurrence = std::function<bool(ITMRecurrenceRuleList& rules, std::uint8_t& kind)>;

    TFrmTask(QWidget* parent, TMode mode, TTaskDataObject* data, ITMKernel& kernel,
             TTMCategoryEditController* categoryEdit, TEditRecurrence editRecurrence);
    ~TFrmTask() override;

    static constexpr int MaxRecentEMails = 10;

    // Shows the dialog modally over `data`; true when confirmed.
    static bool Execute(QWidget* parent, TMode mode, TTaskDataObject& data, ITMKernel& kernel,
                        TTMCategoryEditController* categoryEdit, TEditRecurrence editRecurrence);

    void ActionOk() override;
    void ActionCancel() override;

    // The controls, for tests and the note helper.
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* NameEdit() const { return eName_; }
    QComboBox* PriorityBox() const { return ePriority_; }
    TTaskCategoryBox* CategoryBox() const { return eCategory_; }
    TFrmCategoryTree* CategoryTree() const { return categoryForm_; }
    QCheckBox* DueDateCheck() const { return eIsDueDate_; }
    QRadioButton* OnceButton() const { return erOnce_; }
    QRadioButton* RecurrenceButton() const { return erReccurence_; }
    TOptionalDateTimeEdit* DueDateEdit() const { return eDueDate_; }
    TOptionalDateTimeEdit* DueTimeEdit() const { return eDueTime_; }
    QLineEdit* NextDueDateEdit() const { return eNextDueDate_; }
    QComboBox* StatusBox() const { return eStatus_; }
    QSpinBox* CompleteSpin() const { return eComplete_; }
    QToolButton* CheckButton() const { return bCheck_; }
    QTextEdit* NoteSmallEdit() const { return eNoteSmall_; }
    QTextEdit* NoteEdit() const { return eNote_; }
    TDurationEdit* EstimatedTimeEdit() const { return eEstimatedTime_; }
    TDurationEdit* ActualTimeEdit() const { return eActualTime_; }
    QCheckBox* ReminderCheck() const { return eIsReminder_; }
    QRadioButton* ReminderAtButton() const { return rReminderOnce_; }
    QRadioButton* ReminderBeforeButton() const { return rReminderRelative_; }
    TOptionalDateTimeEdit* ReminderDateEdit() const { return eReminderDate_; }
    TOptionalDateTimeEdit* ReminderTimeEdit() const { return eReminderTime_; }
    QSpinBox* BeforeValueSpin() const { return eRemindRelativeValue_; }
    QComboBox* BeforeUnitBox() const { return eRemindRelativeKind_; }
    QCheckBox* MessageBoxCheck() const { return chReminderMsgBox_; }
    QLineEdit* SoundFileEdit() const { return eReminderFile_; }
    QComboBox* EMailBox() const { return eReminderEMail_; }
    QLineEdit* HyperlinkEdit() const { return eFileURL_; }
    QWidget* NoteToolbarHost() const { return noteToolbarHost_; }
    TRichEditController* NoteFormatting() const { return noteFormatting_; }
    QLineEdit* CheckpointEdit(int index) const { return checkpoints_[index]; }
    QString ChosenCategoryID() const { return categoryId_; }

    // Chooses the category as a choice in the drop-down tree does.
    void ChooseCategory(ITMCategory* category);
    // The rule description of "Recurrence", as button 1 of the next-due field shows it.
    void ShowRuleDescription();
    // Button 0 of the next-due field: the wizard on the current rule.
    void EditCurrentRule();

    // Where browsing for a sound starts: the program's sound folder, set once at start-up
    // ("Sound" beside the program unless set).
    static void SetDefaultSoundFolder(const QString& folder);
    QString SoundFolder;
    // Replace the file dialogs, the sound test and opening a hyperlink (tests script them).
    std::function<QString(const QString& caption, const QString& folder, const QString& filter)> BrowseFile;
    std::function<void(const QString& file)> PlaySound;
    std::function<void(const QString& target)> OpenHyperlink;

protected:
    void Validate(bool& ok, QString& message, bool focus) override;
    void InitControls() override;
    void LoadFromData() override;
    void SaveToData() override;
    QString GetCaption() const override;
    bool CanAcceptByEnter() const override;
    bool CanCancelByEsc() const override;
    void RestorePlacement(QSettings& settings) override;
    void StorePlacement(QSettings& settings) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateGeneralPage();
    void CreateReminderPage();
    void CreateHyperlinkPage();
    void CreateNotePage();
    void CreateInfoPage();
    void CreateCategoryDropDown(TTMCategoryEditController* categoryEdit);
    void ConnectRules();
    void WatchAll();

    TTaskDataObject& TaskData() const;
    // Status and complete.
    void StatusRule();
    void CompleteChanged();
    void CheckDone();
    // Due date, once and recurrence.
    void UpdateDueDateControls();
    void OnceChosen();
    void RecurrenceChosen();
    void ShowNextDueDate();
    // Reminder.
    void UpdateReminderControls();
    void ReminderFlagChanged();
    // Notes.
    void NoteChanged(QTextEdit* from, QTextEdit* to);
    void SetNoteRtf(const QString& rtf);
    // Category, e-mail, sound and hyperlink.
    void OpenCategoryDropDown();
    void CategoryDropDownClosed();
    void SetCategoryFromID(const QString& id);
    void EMailChanged();
    void BrowseSound();
    void PlaySoundFile();
    void BrowseHyperlink();
    void OpenHyperlinkTarget();
    void DefaultCategory(const QString& storedId);
    bool NoteHasFocus() const;
    bool TrackedDropDownOpen() const;
    void ShowPage(QWidget* page, QWidget* control);
    bool Loading() const { return loading_; }

    ITMKernel& kernel_;
    TEditRecurrence editRecurrence_;
    QTabWidget* pages_ = nullptr;
    QWidget* tabGeneral_ = nullptr;
    QWidget* tabReminder_ = nullptr;
    QWidget* tabFileURL_ = nullptr;
    QWidget* tabNote_ = nullptr;
    QWidget* tabInfo_ = nullptr;
    QLineEdit* eName_ = nullptr;
    QComboBox* ePriority_ = nullptr;
    TTaskCategoryBox* eCategory_ = nullptr;
    QCheckBox* eIsDueDate_ = nullptr;
    QRadioButton* erOnce_ = nullptr;
    QRadioButton* erReccurence_ = nullptr;
    TOptionalDateTimeEdit* eDueDate_ = nullptr;
    TOptionalDateTimeEdit* eDueTime_ = nullptr;
    QLineEdit* eNextDueDate_ = nullptr;
    QToolButton* bEditRule_ = nullptr;
    QToolButton* bRuleHint_ = nullptr;
    QComboBox* eStatus_ = nullptr;
    QSpinBox* eComplete_ = nullptr;
    QToolButton* bCheck_ = nullptr;
    QTextEdit* eNoteSmall_ = nullptr;
    TDurationEdit* eEstimatedTime_ = nullptr;
    TDurationEdit* eActualTime_ = nullptr;
    QCheckBox* eIsReminder_ = nullptr;
    QRadioButton* rReminderOnce_ = nullptr;
    QRadioButton* rReminderRelative_ = nullptr;
    TOptionalDateTimeEdit* eReminderDate_ = nullptr;
    TOptionalDateTimeEdit* eReminderTime_ = nullptr;
    QSpinBox* eRemindRelativeValue_ = nullptr;
    QComboBox* eRemindRelativeKind_ = nullptr;
    QCheckBox* chReminderMsgBox_ = nullptr;
    QLineEdit* eReminderFile_ = nullptr;
    QToolButton* bBrowseSound_ = nullptr;
    QToolButton* bPlaySound_ = nullptr;
    QComboBox* eReminderEMail_ = nullptr;
    QLineEdit* eFileURL_ = nullptr;
    QTextEdit* eNote_ = nullptr;
    QWidget* noteToolbarHost_ = nullptr;
    QLineEdit* checkpoints_[4] = {};
    QLabel* pageHint_ = nullptr;

    TTMCategoryTreeController* categoryTree_ = nullptr;
    TFrmCategoryTree* categoryForm_ = nullptr;
    TRichEditController* noteFormatting_ = nullptr;

    QString categoryId_;
    QString soundFile_;
    QString lastEMail_;
    bool loading_ = false;
    bool noteSync_ = false;
    bool dropDownOpen_ = false;
    bool placementRead_ = false;
};

} // namespace orlo
