/*
 * Builds the task editor dialog. The five pages (general, reminder, hyperlink, note, info) are
 * created in that order, then the buttons, the category drop-down, the rules between controls and
 * change watching, and only after that are the data object's values loaded. Because watching is
 * wired before SetData, the constructor clears the modified flag as its last step. The small note
 * box on the general page and the editor on the note page share one document, which is formatted
 * by a rich-edit controller that the destructor deletes first. A process-wide default sound
 * folder, set by SetDefaultSoundFolder, replaces the Sound folder next to the executable for each
 * form created after it is set.
 */
#include "forms/taskeditor/FrmTask.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/notes/RichEditController.h"
#include "controllers/categories/TMCategoryTreeController.h"
#include "controllers/taskedit/TaskDataObject.h"
#include "forms/categories/FrmCategoryTree.h"
#include "forms/notepanel/RichEditToolbar.h"
#include "forms/taskeditor/TaskCategoryBox.h"
#include "model/core/TMKernel.h"
#include "widgets/editors/DurationEdit.h"
#include "widgets/editors/OptionalDateTimeEdit.h"

namespace orlo {
namespace {

QString& DefaultSoundFolder()
{
    // A function-local static shared by all forms; it stays empty until SetDefaultSoundFolder
    // assigns it.
    static QString folder;
    return folder;
}

// The tooltip shown on both duration boxes.
constexpr const char* DurationHint = "Example: 1m or 3h or 2.5d or 2w";

// A label in front of a control; the control is named after it for assistive technology.
QLabel* Caption(const QString& text, QWidget* control, QWidget* parent)
{
    // The label's buddy is the control, so the label's mnemonic and focus go to that control.
    auto* label = new QLabel(text, parent);
    label->setBuddy(control);
    QString name = text;
    // A trailing colon is dropped: the caption "Task:" gives the accessible name "Task".
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    control->setAccessibleName(name);
    return label;
}

// A tool button with short text; the name serves as both its tooltip and its accessible name.
QToolButton* SmallButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
}

} // namespace

TFrmTask::TFrmTask(QWidget* parent, TMode mode, TTaskDataObject* edited, ITMKernel& kernel,
                   TTMCategoryEditController* categoryEdit, TEditRecurrence editRecurrence)
    : TFrmBaseEdit(parent, mode, QStringLiteral("Task")), kernel_(kernel), editRecurrence_(std::move(editRecurrence))
{
    setObjectName(QStringLiteral("FrmTask"));
    // An empty default means none was set, so the Sound folder inside the application's directory
    // is used.
    SoundFolder = DefaultSoundFolder().isEmpty()
                      ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Sound"))
                      : DefaultSoundFolder();
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setAccessibleName(QStringLiteral("Pages"));
    layout->addWidget(pages_);
    // The note page uses eNoteSmall_'s document, so the general page must be built before it; the
    // order of these calls is also the order of the tabs.
    CreateGeneralPage();
    CreateReminderPage();
    CreateHyperlinkPage();
    CreateNotePage();
    CreateInfoPage();

    auto* bottom = new QHBoxLayout;
    // A hint that sits next to the dialog buttons and takes the spare width.
    pageHint_ = new QLabel(QStringLiteral("Hint: Use shortcut Ctrl+Tab to switch between pages"), this);
    bottom->addWidget(pageHint_, 1);
    QDialogButtonBox* buttons = CreateButtons(this);
    OkButton()->setToolTip(QStringLiteral("Ok(Enter)"));
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    // These steps use controls from every page, so they run only after all pages exist.
    CreateCategoryDropDown(categoryEdit);
    ConnectRules();
    // Watching is wired before SetData, so the SetModified(false) call below is what leaves a
    // freshly loaded form unmodified.
    WatchAll();
    SetData(edited);
    // Placement and remembered values are read now, once the controls hold the data's values.
    if (!PlacementFile().isEmpty())
        RestorePlacementNow();
    else if (IsNewMode())
        DefaultCategory(QString());
    SetModified(false);
}

void TFrmTask::SetDefaultSoundFolder(const QString& folder)
{
    // Only affects forms created afterwards, because SoundFolder is read once, in the constructor.
    DefaultSoundFolder() = folder;
}

TFrmTask::~TFrmTask()
{
    // The formatting controller watches the note box: it goes before the box does.
    delete noteFormatting_;
    noteFormatting_ = nullptr;
    // Detaches the category tree controller from the form so the form no longer refers to it while
    // the children are destroyed.
    if (categoryForm_ != nullptr)
        categoryForm_->SetController(nullptr);
}

bool TFrmTask::Execute(QWidget* parent, TMode mode, TTaskDataObject& data, ITMKernel& kernel,
                       TTMCategoryEditController* categoryEdit, TEditRecurrence editRecurrence)
{
    // The form lives on the stack and runs modally through exec; its result is read before it goes
    // out of scope.
    TFrmTask form(parent, mode, &data, kernel, categoryEdit, std::move(editRecurrence));
    form.exec();
    return form.Accepted();
}

void TFrmTask::CreateGeneralPage()
{
    tabGeneral_ = new QWidget(pages_);
    tabGeneral_->setObjectName(QStringLiteral("tabGeneral"));
    auto* form = new QGridLayout(tabGeneral_);
    // Grid row counter: row++ on the last widget of a line moves on to the next line.
    int row = 0;

    eName_ = new QLineEdit(tabGeneral_);
    form->addWidget(Caption(QStringLiteral("Task:"), eName_, tabGeneral_), row, 0);
    form->addWidget(eName_, row++, 1, 1, 4);

    ePriority_ = new QComboBox(tabGeneral_);
    // Listed from the highest priority down; each item stores its numeric priority as item data,
    // from Urgent = 5 down to Lowest = 0.
    const std::pair<const char*, int> priorities[] = {{"Urgent", 5}, {"Highest", 4}, {"High", 3},
                                                      {"Normal", 2}, {"Low", 1},     {"Lowest", 0}};
    for (const auto& [text, value] : priorities)
        ePriority_->addItem(QString::fromLatin1(text), value);
    form->addWidget(Caption(QStringLiteral("Priority:"), ePriority_, tabGeneral_), row, 0);
    form->addWidget(ePriority_, row, 1);

    eCategory_ = new TTaskCategoryBox(tabGeneral_);
    form->addWidget(Caption(QStringLiteral("Category:"), eCategory_, tabGeneral_), row, 2);
    form->addWidget(eCategory_, row++, 3, 1, 2);

    // Sits in column 0 of the Once line, in front of the two due-date kinds.
    eIsDueDate_ = new QCheckBox(QStringLiteral("Due date"), tabGeneral_);
    eIsDueDate_->setAccessibleName(QStringLiteral("Due date"));
    erOnce_ = new QRadioButton(QStringLiteral("Once"), tabGeneral_);
    erOnce_->setAccessibleName(QStringLiteral("Once"));
    erReccurence_ = new QRadioButton(QStringLiteral("Recurrence"), tabGeneral_);
    erReccurence_->setAccessibleName(QStringLiteral("Recurrence"));
    // The group makes Once and Recurrence mutually exclusive.
    auto* dueGroup = new QButtonGroup(tabGeneral_);
    dueGroup->addButton(erOnce_);
    dueGroup->addButton(erReccurence_);
    eDueDate_ = new TOptionalDateTimeEdit(TOptionalDateTimeEdit::TPart::Date, tabGeneral_);
    eDueDate_->setAccessibleName(QStringLiteral("Due Date"));
    eDueTime_ = new TOptionalDateTimeEdit(TOptionalDateTimeEdit::TPart::Time, tabGeneral_);
    eDueTime_->setAccessibleName(QStringLiteral("Due Time"));
    eNextDueDate_ = new QLineEdit(tabGeneral_);
    eNextDueDate_->setReadOnly(true);
    eNextDueDate_->setAccessibleName(QStringLiteral("Next Due Date"));
    bEditRule_ = SmallButton(QStringLiteral("..."), QStringLiteral("Edit Recurrence"), tabGeneral_);
    bRuleHint_ = SmallButton(QStringLiteral("?"), QStringLiteral("Recurrence Description"), tabGeneral_);
    form->addWidget(eIsDueDate_, row, 0);
    form->addWidget(erOnce_, row, 1);
    auto* onceRow = new QHBoxLayout;
    onceRow->addWidget(eDueDate_);
    onceRow->addWidget(eDueTime_);
    // Date and time share columns 2 to 4 of the Once line; the recurrence line below spans the
    // same columns.
    form->addLayout(onceRow, row++, 2, 1, 3);
    form->addWidget(erReccurence_, row, 1);
    auto* recurrenceRow = new QHBoxLayout;
    recurrenceRow->addWidget(eNextDueDate_, 1);
    recurrenceRow->addWidget(bEditRule_);
    recurrenceRow->addWidget(bRuleHint_);
    form->addLayout(recurrenceRow, row++, 2, 1, 3);

    eStatus_ = new QComboBox(tabGeneral_);
    const char* const statuses[] = {"Created", "Open", "Waiting", "Put On Hold", "Cancelled", "Ok"};
    // Each status's item data is its index: Created is 0 and Ok is 5.
    for (int value = 0; value < 6; ++value)
        eStatus_->addItem(QString::fromLatin1(statuses[value]), value);
    form->addWidget(Caption(QStringLiteral("Status:"), eStatus_, tabGeneral_), row, 0);
    form->addWidget(eStatus_, row, 1);
    eComplete_ = new QSpinBox(tabGeneral_);
    // Percent complete, kept within 0 to 100.
    eComplete_->setRange(0, 100);
    form->addWidget(Caption(QStringLiteral("Complete(%):"), eComplete_, tabGeneral_), row, 2);
    form->addWidget(eComplete_, row, 3);
    bCheck_ = new QToolButton(tabGeneral_);
    bCheck_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    bCheck_->setToolTip(QStringLiteral("Mark Task as Done(Status: OK,Complete: 100%)"));
    bCheck_->setAccessibleName(QStringLiteral("Mark Task as Done"));
    // The check button takes the last column of the status line.
    form->addWidget(bCheck_, row++, 4);

    eNoteSmall_ = new QTextEdit(tabGeneral_);
    eNoteSmall_->setAcceptRichText(true);
    eNoteSmall_->setTabChangesFocus(true);
    form->addWidget(Caption(QStringLiteral("Note:"), eNoteSmall_, tabGeneral_), row, 0, Qt::AlignTop);
    form->addWidget(eNoteSmall_, row++, 1, 1, 4);
    // row - 1 is the note line just added, which takes the extra height.
    form->setRowStretch(row - 1, 1);

    eEstimatedTime_ = new TDurationEdit(tabGeneral_);
    eEstimatedTime_->setToolTip(QString::fromLatin1(DurationHint));
    form->addWidget(Caption(QStringLiteral("Estimated time:"), eEstimatedTime_, tabGeneral_), row, 0);
    form->addWidget(eEstimatedTime_, row, 1);
    eActualTime_ = new TDurationEdit(tabGeneral_);
    eActualTime_->setToolTip(QString::fromLatin1(DurationHint));
    form->addWidget(Caption(QStringLiteral("Actual time:"), eActualTime_, tabGeneral_), row, 2);
    form->addWidget(eActualTime_, row++, 3, 1, 2);
    // Columns 1 and 3 hold the inputs and share the extra width.
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);

    pages_->addTab(tabGeneral_, QStringLiteral("General"));
    // An explicit tab chain through the page, top to bottom and left to right, which includes the
    // read-only next-due box and both small buttons.
    setTabOrder(eName_, ePriority_);
    setTabOrder(ePriority_, eCategory_);
    setTabOrder(eCategory_, eIsDueDate_);
    setTabOrder(eIsDueDate_, erOnce_);
    setTabOrder(erOnce_, eDueDate_);
    setTabOrder(eDueDate_, eDueTime_);
    setTabOrder(eDueTime_, erReccurence_);
    setTabOrder(erReccurence_, eNextDueDate_);
    setTabOrder(eNextDueDate_, bEditRule_);
    setTabOrder(bEditRule_, bRuleHint_);
    setTabOrder(bRuleHint_, eStatus_);
    setTabOrder(eStatus_, eComplete_);
    setTabOrder(eComplete_, bCheck_);
    setTabOrder(bCheck_, eNoteSmall_);
    setTabOrder(eNoteSmall_, eEstimatedTime_);
    setTabOrder(eEstimatedTime_, eActualTime_);
}

void TFrmTask::CreateReminderPage()
{
    tabReminder_ = new QWidget(pages_);
    tabReminder_->setObjectName(QStringLiteral("tabReminder"));
    auto* form = new QGridLayout(tabReminder_);
    int row = 0;
    eIsReminder_ = new QCheckBox(QStringLiteral("Reminder"), tabReminder_);
    eIsReminder_->setAccessibleName(QStringLiteral("Reminder"));
    // Spans all three columns above the two reminder kinds.
    form->addWidget(eIsReminder_, row++, 0, 1, 3);

    rReminderOnce_ = new QRadioButton(QStringLiteral("At"), tabReminder_);
    rReminderOnce_->setAccessibleName(QStringLiteral("At"));
    rReminderRelative_ = new QRadioButton(QStringLiteral("Before"), tabReminder_);
    rReminderRelative_->setAccessibleName(QStringLiteral("Before"));
    // The group makes the At and Before choices mutually exclusive.
    auto* kindGroup = new QButtonGroup(tabReminder_);
    kindGroup->addButton(rReminderOnce_);
    kindGroup->addButton(rReminderRelative_);
    eReminderDate_ = new TOptionalDateTimeEdit(TOptionalDateTimeEdit::TPart::Date, tabReminder_);
    eReminderDate_->setAccessibleName(QStringLiteral("Reminder Date"));
    eReminderTime_ = new TOptionalDateTimeEdit(TOptionalDateTimeEdit::TPart::Time, tabReminder_);
    eReminderTime_->setAccessibleName(QStringLiteral("Reminder Time"));
    form->addWidget(rReminderOnce_, row, 0);
    form->addWidget(eReminderDate_, row, 1);
    form->addWidget(eReminderTime_, row++, 2);

    eRemindRelativeValue_ = new QSpinBox(tabReminder_);
    // The Before value starts at 1, so zero is never offered.
    eRemindRelativeValue_->setRange(1, 10000000);
    eRemindRelativeValue_->setAccessibleName(QStringLiteral("Before Value"));
    eRemindRelativeKind_ = new QComboBox(tabReminder_);
    // The units' indexes are Minutes 0, Hours 1, Days 2 and Weeks 3.
    eRemindRelativeKind_->addItems(
        {QStringLiteral("Minutes"), QStringLiteral("Hours"), QStringLiteral("Days"), QStringLiteral("Weeks")});
    eRemindRelativeKind_->setAccessibleName(QStringLiteral("Before Kind"));
    form->addWidget(rReminderRelative_, row, 0);
    form->addWidget(eRemindRelativeValue_, row, 1);
    form->addWidget(eRemindRelativeKind_, row++, 2);

    chReminderMsgBox_ = new QCheckBox(QStringLiteral("Show message box"), tabReminder_);
    chReminderMsgBox_->setAccessibleName(QStringLiteral("Show message box"));
    form->addWidget(chReminderMsgBox_, row++, 0, 1, 3);

    eReminderFile_ = new QLineEdit(tabReminder_);
    bBrowseSound_ = SmallButton(QStringLiteral("..."), QStringLiteral("Browse Sound"), tabReminder_);
    bPlaySound_ = SmallButton(QStringLiteral("\u25B6"), QStringLiteral("Play Sound"), tabReminder_);
    form->addWidget(Caption(QStringLiteral("Sound:"), eReminderFile_, tabReminder_), row, 0);
    auto* soundRow = new QHBoxLayout;
    soundRow->addWidget(eReminderFile_, 1);
    soundRow->addWidget(bBrowseSound_);
    soundRow->addWidget(bPlaySound_);
    // The sound path field takes the free width, with Browse and Play beside it.
    form->addLayout(soundRow, row++, 1, 1, 2);

    eReminderEMail_ = new QComboBox(tabReminder_);
    eReminderEMail_->setEditable(true);
    // Typed text stays in the edit field and is never added to the list.
    eReminderEMail_->setInsertPolicy(QComboBox::NoInsert);
    eReminderEMail_->setToolTip(QStringLiteral("Enter one or more e-mail to recive notification about task."));
    form->addWidget(Caption(QStringLiteral("E-Mail:"), eReminderEMail_, tabReminder_), row, 0);
    form->addWidget(eReminderEMail_, row++, 1, 1, 2);
    // Stretch goes to the empty row below the last control, which keeps the controls packed at the
    // top.
    form->setRowStretch(row, 1);
    form->setColumnStretch(1, 1);
    pages_->addTab(tabReminder_, QStringLiteral("Reminder"));

    // Tab order follows the layout through both reminder kinds and then sound and mail.
    setTabOrder(eIsReminder_, rReminderOnce_);
    setTabOrder(rReminderOnce_, eReminderDate_);
    setTabOrder(eReminderDate_, eReminderTime_);
    setTabOrder(eReminderTime_, rReminderRelative_);
    setTabOrder(rReminderRelative_, eRemindRelativeValue_);
    setTabOrder(eRemindRelativeValue_, eRemindRelativeKind_);
    setTabOrder(eRemindRelativeKind_, chReminderMsgBox_);
    setTabOrder(chReminderMsgBox_, eReminderFile_);
    setTabOrder(eReminderFile_, bBrowseSound_);
    setTabOrder(bBrowseSound_, bPlaySound_);
    setTabOrder(bPlaySound_, eReminderEMail_);
}

void TFrmTask::CreateHyperlinkPage()
{
    tabFileURL_ = new QWidget(pages_);
    tabFileURL_->setObjectName(QStringLiteral("tabFileURL"));
    auto* form = new QGridLayout(tabFileURL_);
    eFileURL_ = new QLineEdit(tabFileURL_);
    auto* browse = SmallButton(QStringLiteral("..."), QStringLiteral("Browse Document"), tabFileURL_);
    auto* open = SmallButton(QStringLiteral("Open"), QStringLiteral("Open Document/URL"), tabFileURL_);
    form->addWidget(Caption(QStringLiteral("Document/URL:"), eFileURL_, tabFileURL_), 0, 0);
    form->addWidget(eFileURL_, 0, 1);
    form->addWidget(browse, 0, 2);
    form->addWidget(open, 0, 3);
    form->setRowStretch(1, 1);
    form->setColumnStretch(1, 1);
    // The Browse and Open buttons are not kept as members; only their clicks are connected.
    connect(browse, &QToolButton::clicked, this, [this] { BrowseHyperlink(); });
    connect(open, &QToolButton::clicked, this, [this] { OpenHyperlinkTarget(); });
    pages_->addTab(tabFileURL_, QStringLiteral("Hyperlink"));
    setTabOrder(eFileURL_, browse);
    setTabOrder(browse, open);
}

void TFrmTask::CreateNotePage()
{
    tabNote_ = new QWidget(pages_);
    tabNote_->setObjectName(QStringLiteral("tabNote"));
    auto* layout = new QVBoxLayout(tabNote_);
    noteToolbarHost_ = new QWidget(tabNote_);
    noteToolbarHost_->setObjectName(QStringLiteral("NoteToolbarHost"));
    auto* toolbarLayout = new QHBoxLayout(noteToolbarHost_);
    toolbarLayout->setContentsMargins(0, 0, 0, 0);
    // The full-size note editor on its own page.
    eNote_ = new QTextEdit(tabNote_);
    eNote_->setAccessibleName(QStringLiteral("Note"));
    eNote_->setAcceptRichText(true);
    eNote_->setTabChangesFocus(true);
    // Both note boxes show one document: an edit in either is at once in the other.
    eNote_->setDocument(eNoteSmall_->document());
    layout->addWidget(noteToolbarHost_);
    layout->addWidget(eNote_, 1);
    // Parented to the form, but deleted explicitly and first in the destructor.
    noteFormatting_ = new TRichEditController(this);
    noteFormatting_->SetRichEdit(eNote_);
    // The toolbar drives noteFormatting_, which in turn works on eNote_.
    toolbarLayout->addWidget(CreateRichEditToolbar(*noteFormatting_, noteToolbarHost_));
    toolbarLayout->addStretch(1);
    pages_->addTab(tabNote_, QStringLiteral("Note"));
}

void TFrmTask::CreateInfoPage()
{
    tabInfo_ = new QWidget(pages_);
    tabInfo_->setObjectName(QStringLiteral("tabInfo"));
    auto* layout = new QVBoxLayout(tabInfo_);
    auto* group = new QGroupBox(QStringLiteral("Checkpoints"), tabInfo_);
    auto* form = new QFormLayout(group);
    const char* const captions[] = {"Date Created:", "Date Opened:", "Date Completed:", "Date Last Modified:"};
    // The four captions fill checkpoints_ in order: created, opened, completed, last modified.
    for (int i = 0; i < 4; ++i) {
        checkpoints_[i] = new QLineEdit(group);
        checkpoints_[i]->setReadOnly(true);
        // A placeholder shows the expected layout while a field is empty.
        checkpoints_[i]->setPlaceholderText(QStringLiteral("0000-00-00 00:00"));
        form->addRow(Caption(QString::fromLatin1(captions[i]), checkpoints_[i], group), checkpoints_[i]);
    }
    layout->addWidget(group);
    layout->addStretch(1);
    pages_->addTab(tabInfo_, QStringLiteral("Info"));
}

void TFrmTask::CreateCategoryDropDown(TTMCategoryEditController* categoryEdit)
{
    // The tree controller and the form are both children of this dialog, which links them to the
    // kernel's category manager.
    categoryTree_ = new TTMCategoryTreeController(this);
    categoryTree_->SetCategoryManager(&kernel_.GetCategoryManager());
    categoryTree_->SetEditController(categoryEdit);
    categoryForm_ = new TFrmCategoryTree(this);
    categoryForm_->SetController(categoryTree_);
    // Choosing a category in the tree passes the selected category to ChooseCategory.
    categoryTree_->OnCategoryChosen = [this](TTMCategoryTreeController& tree) {
        ChooseCategory(tree.GetSelectedCategory());
    };
    // The dialog sees the drop-down form's events through its own event filter.
    categoryForm_->installEventFilter(this);
    // The category box requests the drop-down, and the dialog opens it.
    connect(eCategory_, &TTaskCategoryBox::DropDownRequested, this, [this] { OpenCategoryDropDown(); });
}

void TFrmTask::WatchAll()
{
    // The controls whose change signals mark the form modified; the duration boxes and the note
    // formatting are hooked separately below.
    const QList<QObject*> controls = {eName_,
                                      ePriority_,
                                      eIsDueDate_,
                                      erOnce_,
                                      erReccurence_,
                                      eDueDate_,
                                      eDueTime_,
                                      eStatus_,
                                      eComplete_,
                                      eNoteSmall_,
                                      eIsReminder_,
                                      rReminderOnce_,
                                      rReminderRelative_,
                                      eReminderDate_,
                                      eReminderTime_,
                                      eRemindRelativeValue_,
                                      eRemindRelativeKind_,
                                      chReminderMsgBox_,
                                      eReminderFile_,
                                      eReminderEMail_,
                                      eFileURL_};
    for (QObject* control : controls)
        WatchForChanges(control);
    // Duration boxes report edits through their own signal, which marks the form modified
    // directly.
    for (TDurationEdit* duration : {eEstimatedTime_, eActualTime_})
        connect(duration, &TDurationEdit::DurationEdited, this, [this] { SetModified(true); });
    // Formatting changes made through the note controller also mark the form modified.
    connect(noteFormatting_, &TRichEditController::Formatted, this, [this] { SetModified(true); });
}

} // namespace orlo
