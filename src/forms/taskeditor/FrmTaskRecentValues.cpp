// What the task dialog remembers in its placement file besides its geometry: the last category,
// the recent e-mail addresses and, for the next new task, the due date and reminder settings.
#include "forms/taskeditor/FrmTask.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

#include "controllers/taskedit/TaskDataObject.h"
#include "controllers/framework/DateConversion.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "settings/CfgSet.h"
#include "widgets/editors/OptionalDateTimeEdit.h"

namespace orlo {
namespace {

// Prefix for each per-dialog value below; the recent address list is stored under its own key
// outside it.
const QString History = QStringLiteral("History/");
const QString RecentEMails = QStringLiteral("MRU/EH");

// Booleans are stored as "Y" or "N" text and read back by ReadYesNo.
QString YesNo(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

// Any stored text other than "Y" reads as false; only an absent key gives `def`.
bool ReadYesNo(const QSettings& settings, const QString& key, bool def)
{
    const QVariant value = settings.value(History + key);
    return value.isValid() ? value.toString() == QLatin1String("Y") : def;
}

// A stored date, or none when the key is absent.
QDateTime ReadDate(const QSettings& settings, const QString& key, TDateTime now)
{
    const QVariant value = settings.value(History + key);
    if (!value.isValid())
        return {};
    return ToQDateTime(ParseHistoryDate(value.toString(), now));
}

} // namespace

// Saves the current dialog values so that RestorePlacement for the next new task can offer them.
// The base class writes the geometry first.
void TFrmTask::StorePlacement(QSettings& settings)
{
    TFrmBaseEdit::StorePlacement(settings);
    settings.setValue(History + QStringLiteral("Category"), categoryId_);
    // Every item of the address box, in list order, is saved as one comma-joined text under
    // RecentEMails.
    std::vector<std::string> emails;
    for (int i = 0; i < eReminderEMail_->count(); ++i)
        emails.push_back(eReminderEMail_->itemText(i).toStdString());
    settings.setValue(RecentEMails, QString::fromStdString(JoinCommaText(emails)));
    settings.setValue(History + QStringLiteral("IsDueDate"), YesNo(eIsDueDate_->isChecked()));
    // An empty date or time field writes nothing, so the key keeps whatever an earlier store wrote
    // instead of being cleared.
    if (!eDueDate_->IsEmpty())
        settings.setValue(History + QStringLiteral("DueDate1"), FormatHistoryDate(FromQDateTime(eDueDate_->Value())));
    // Only the time part of the time fields is kept.
    if (!eDueTime_->IsEmpty())
        settings.setValue(History + QStringLiteral("DueTime1"),
                          FormatHistoryDate(TimeOf(FromQDateTime(eDueTime_->Value()))));
    settings.setValue(History + QStringLiteral("ReminderFile"), soundFile_);
    settings.setValue(History + QStringLiteral("rReminderOnce"), YesNo(rReminderOnce_->isChecked()));
    settings.setValue(History + QStringLiteral("rReminderRelative"), YesNo(rReminderRelative_->isChecked()));
    if (!eReminderDate_->IsEmpty())
        settings.setValue(History + QStringLiteral("eReminderDate"),
                          FormatHistoryDate(FromQDateTime(eReminderDate_->Value())));
    if (!eReminderTime_->IsEmpty())
        settings.setValue(History + QStringLiteral("eReminderTime"),
                          FormatHistoryDate(TimeOf(FromQDateTime(eReminderTime_->Value()))));
    // The typed address is stored apart from the list because it need not be one of its items.
    settings.setValue(History + QStringLiteral("eReminderEMail"), eReminderEMail_->currentText());
    settings.setValue(History + QStringLiteral("eRemindRelativeValue"), eRemindRelativeValue_->value());
    settings.setValue(History + QStringLiteral("eRemindRelativeKind"), eRemindRelativeKind_->currentIndex());
}

// Always reloads the recent address list. The other values are applied only when the dialog opens
// for a new task, so an edited task keeps its own values.
void TFrmTask::RestorePlacement(QSettings& settings)
{
    TFrmBaseEdit::RestorePlacement(settings);
    const bool wasLoading = loading_;
    // Set while the controls are filled, then put back to its earlier value rather than to false.
    loading_ = true;
    const QString emails = settings.value(RecentEMails).toString();
    // clear() would also drop the text typed into the editable box, so that text is saved here and
    // put back once the list is rebuilt.
    const QString typed = eReminderEMail_->currentText();
    eReminderEMail_->clear();
    // Empty entries are skipped and the list stops at MaxRecentEMails items; for example,
    // "a@x,,b@x" gives two items.
    for (const std::string& email : SplitCommaText(emails.toStdString()))
        if (!email.empty() && eReminderEMail_->count() < MaxRecentEMails)
            eReminderEMail_->addItem(QString::fromStdString(email));
    eReminderEMail_->setEditText(typed);

    if (IsNewMode()) {
        DefaultCategory(settings.value(History + QStringLiteral("Category")).toString());
        const TDateTime now = kernel_.GetServices().Clock.Now();
        eIsDueDate_->setChecked(ReadYesNo(settings, QStringLiteral("IsDueDate"), false));
        // The due date is kept at midnight; its time comes from DueTime1 instead.
        if (const QDateTime date = ReadDate(settings, QStringLiteral("DueDate1"), now); date.isValid())
            eDueDate_->SetValue(QDateTime(date.date(), QTime(0, 0)));
        if (const QDateTime time = ReadDate(settings, QStringLiteral("DueTime1"), now); time.isValid())
            eDueTime_->SetValue(time);
        soundFile_ = settings.value(History + QStringLiteral("ReminderFile")).toString();
        eReminderFile_->setText(soundFile_);
        (ReadYesNo(settings, QStringLiteral("rReminderOnce"), true) ? rReminderOnce_ : rReminderRelative_)
            ->setChecked(true);
        if (ReadYesNo(settings, QStringLiteral("rReminderRelative"), false))
            rReminderRelative_->setChecked(true);
        if (const QDateTime date = ReadDate(settings, QStringLiteral("eReminderDate"), now); date.isValid())
            eReminderDate_->SetValue(QDateTime(date.date(), QTime(0, 0)));
        if (const QDateTime time = ReadDate(settings, QStringLiteral("eReminderTime"), now); time.isValid())
            eReminderTime_->SetValue(time);
        eReminderEMail_->setEditText(settings.value(History + QStringLiteral("eReminderEMail")).toString());
        lastEMail_ = eReminderEMail_->currentText();
        // Without stored keys, the relative value defaults to 1 and the unit index to 0.
        eRemindRelativeValue_->setValue(settings.value(History + QStringLiteral("eRemindRelativeValue"), 1).toInt());
        const int unit = settings.value(History + QStringLiteral("eRemindRelativeKind"), 0).toInt();
        // An out-of-range stored index, for example 5 when there are three units, falls back to 0.
        eRemindRelativeKind_->setCurrentIndex(unit >= 0 && unit < eRemindRelativeKind_->count() ? unit : 0);
        // Runs once, after all due and reminder fields are filled.
        UpdateDueDateControls();
    }
    loading_ = wasLoading;
    // The dialog always comes up in the normal state, whatever state the base restore left it in,
    // and on top of other windows.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    raise();
}

void TFrmTask::DefaultCategory(const QString& storedId)
{
    // The category the task list is filtered by comes first, then the last one chosen.
    QString id = storedId;
    // When the work filter item has a category condition with at least one item, its first key
    // overrides the stored id.
    if (ITMFilterItem* work = kernel_.GetFilterManager().WorkItem()) {
        const auto* condition = dynamic_cast<const TTMFilterItemField_Array*>(work->FindField(FilterKey::Category));
        if (condition != nullptr && !condition->GetItems().empty())
            id = QString::fromStdString(condition->FirstKey());
    }
    SetCategoryFromID(id);
    // When neither id gives a category, the first child of the category root is used; with no root
    // or no children, the category stays empty.
    if (categoryId_.isEmpty()) {
        const ITMCategory* root = kernel_.GetCategoryManager().GetRoot();
        if (root != nullptr && root->GetChildCount() > 0)
            SetCategoryFromID(QString::fromStdString(root->GetChild(0)->GetIDString()));
    }
}

} // namespace orlo
