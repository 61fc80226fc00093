/*
 * Keeps the filter bar and the preset box in step with the facade's working filter, and manages
 * the named presets. The bar is a property grid with one row per filterable task field. Grid edits
 * go through ApplyBar, which rebuilds the working filter's fields inside an update bracket. Filter
 * events come back through RefreshBar, which rewrites every row from the working filter and then
 * refreshes the preset box. Date and set rows edit per-tag data objects, created on first use and
 * shown in a shared pop-up host, and the writing_ flag stops a refresh in the middle of a write.
 */
#include "controllers/filters/TMFilterCtrl.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

#include "controllers/taskview/TaskColumnFilters.h"
#include "controllers/taskview/TaskImages.h"
#include "model/core/TMContract.h"
#include "model/core/TMEventManager.h"
#include "model/core/TMKernel.h"
#include "model/core/TMSystemServices.h"
#include "model/core/TMUpdateBracket.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/tasks/TMTaskTypes.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/dialogs/FrmBaseEdit.h"
#include "widgets/popup/PopupEdit.h"
#include "widgets/editors/PropertyGrid.h"
#include "widgets/popup/TMBasePopupeditCtrl.h"

namespace orlo {

namespace {

const char* const Unit = "TMFilterCtrl";

// Puts the name in place of %1 in a Latin-1 pattern, for the confirmation questions of replace and
// delete.
QString Quoted(const char* pattern, const std::string& name)
{
    return QString::fromLatin1(pattern).arg(QString::fromStdString(name));
}

} // namespace

// Gives the bar's rows in display order. Each tag also serves as an index into the filter
// structure in KeyOf, and it picks the row kind in BuildRows, ApplyBar and RefreshBar.
const std::array<TFilterBarRow, 9>& TTMFilterCtrl::Rows()
{
    static const std::array<TFilterBarRow, 9> rows{{
        {"Completion", tagDone},
        {"Due Date", tagDueDate},
        {"Status", tagStatus},
        {"Priority", tagPriority},
        {"Task Name", tagTaskName},
        {"Date Created", tagDateCreated},
        {"Date Last Modified", tagDateModified},
        {"Date Opened", tagDateOpened},
        {"Date Completed", tagDateCompleted},
    }};
    return rows;
}

TTMFilterCtrl::TTMFilterCtrl(QObject* owner) : TTMBaseCtrl(owner)
{
    // Holds the images for values 0 to 5, the same values ArrayData gives its entries. Because of
    // this, an entry's ImageIndex equal to its value indexes these lists directly.
    for (std::uint8_t value = 0; value <= 5; ++value) {
        statusImages_ << TaskImages::Status(value);
        priorityImages_ << TaskImages::Priority(value);
    }
    // Every filter and preset event refreshes the bar, except while ApplyBar is writing. ApplyBar
    // refreshes once by itself when it is done.
    const auto refresh = [this] {
        if (!writing_)
            RefreshBar();
    };
    for (const std::uint8_t kind : {FilterChanged, FilterPresetDeleted, FilterPresetReplaced, FilterPresetAdded})
        RegisterEventHandler(kind, refresh);
    RegisterCommands();
}

TTMFilterCtrl::~TTMFilterCtrl()
{
    // Detached from the views first, so that leaving the facade refreshes nothing.
    grid_ = nullptr;
    box_ = nullptr;
    SetFacade(nullptr);
}

void TTMFilterCtrl::RegisterCommands()
{
    // Delete is enabled only while a preset is shown as selected. RefreshPresets sets this when
    // the working filter equals a preset.
    GetActions().RegisterAction(
        cmdDeletePreset, [this](QAction* action) { action->setEnabled(selected_ >= 0); },
        [this](QAction*) { DeleteSelectedPreset(); });
    // The presets command has no handler. Its enabled rule also switches the choice box, which
    // needs an open database and at least one preset.
    GetActions().RegisterAction(cmdPresets,
                                [this](QAction* action) {
                                    const bool enabled = GetFacade() && GetFacade()->IsOpen() &&
                                                         GetFacade()->GetFilterManager().PresetCount() > 0;
                                    action->setEnabled(enabled);
                                    if (box_)
                                        box_->setEnabled(enabled);
                                },
                                {});
    GetActions().RegisterAction(
        cmdNewPreset, [this](QAction* action) { action->setEnabled(!IsFilterEmpty()); },
        [this](QAction*) { SavePreset(-1); });
    GetActions().RegisterAction(
        cmdClearFilter, [this](QAction* action) { action->setEnabled(!IsFilterEmpty()); },
        [this](QAction*) {
            if (GetFacade())
                ClearWorkingFilter(*GetFacade());
        });
}

// A missing or closed facade disables the actions, and the preset box is disabled here as well.
void TTMFilterCtrl::CheckActionsEnabled(bool& enabled)
{
    enabled = GetFacade() && GetFacade()->IsOpen();
    if (!enabled && box_)
        box_->setEnabled(false);
}

void TTMFilterCtrl::FacadeChanged()
{
    dates_.clear(); // their "today" and date format came from the facade
    // RefreshBar recreates the date objects through DateData, using the new facade's today and
    // locale.
    RefreshBar();
}

ITMFilterItem* TTMFilterCtrl::WorkItem() const
{
    return GetFacade() ? GetFacade()->GetFilterManager().WorkItem() : nullptr;
}

bool TTMFilterCtrl::IsFilterEmpty() const
{
    const ITMFilterItem* work = WorkItem();
    return !work || work->IsEmpty();
}

// Maps a row tag to its field key; the tag also serves as the index of the filter structure item.
// Without a facade, or with a tag past the structure's end, the key is empty, and RefreshBar then
// treats the row as having no field.
std::string TTMFilterCtrl::KeyOf(int tag) const
{
    const bool known =
        std::any_of(Rows().begin(), Rows().end(), [tag](const TFilterBarRow& row) { return row.Tag == tag; });
    TMRequire(known, Unit, "a row tag that names no row");
    if (!GetFacade() || static_cast<std::size_t>(tag) >= GetFacade()->GetFilterStruct().Count())
        return {};
    return GetFacade()->GetFilterStruct().Items(static_cast<std::size_t>(tag))->GetKey();
}

// Returns the working filter's field for the key, adding one of the structure's field class when
// it is absent. It returns null for a key the structure lacks. Callers dynamic_cast the result, so
// a field of an unexpected class is skipped.
ITMFilterItemField* TTMFilterCtrl::FindOrAdd(ITMFilterItem& work, const std::string& key) const
{
    if (ITMFilterItemField* field = work.FindField(key))
        return field;
    const ITMFilterStructItem* row = GetFacade()->GetFilterStruct().Find(key);
    return row ? work.AddField(row->GetFieldClassName(), key) : nullptr;
}

// Creates one object per date tag on first use and keeps it across refreshes, so that each mode's
// values survive a mode switch.
TTMDateFilterDataObject& TTMFilterCtrl::DateData(int tag)
{
    TMRequire(IsDateTag(tag), Unit, "a date row tag");
    auto& slot = dates_[tag];
    if (!slot) {
        // Without a facade, the object starts at date 0 with the ISO locale. The static outlives
        // the object, so the object's locale reference stays valid.
        static const TTMIsoLocale fallback;
        const TTMServices* services = GetFacade() ? &GetFacade()->GetServices() : nullptr;
        slot = std::make_unique<TTMDateFilterDataObject>(services ? services->Clock.Today() : 0,
                                                         services ? static_cast<const ITMLocale&>(services->Locale)
                                                                  : static_cast<const ITMLocale&>(fallback));
        // Tasks always have these two dates: "without date" means nothing there.
        slot->ShowDateNullVisible = tag != tagDateCreated && tag != tagDateModified;
    }
    return *slot;
}

// Gives each set row six entries for values 0 to 5, keyed by the value's decimal text. ApplyBar
// writes these keys into the array field, and RefreshBar looks them up with Contains.
TTMArrayFilterDataObject& TTMFilterCtrl::ArrayData(int tag)
{
    TMRequire(IsSetTag(tag), Unit, "a set row tag");
    auto& slot = sets_[tag];
    if (!slot) {
        slot = std::make_unique<TTMArrayFilterDataObject>();
        const bool status = tag == tagStatus;
        slot->Images = status ? &statusImages_ : &priorityImages_;
        for (std::uint8_t value = 0; value <= 5; ++value)
            slot->AddItem(QString::fromStdString(status ? StatusText(value) : PriorityText(value)),
                          QString::number(value), value);
    }
    return *slot;
}

// Disconnects from the old grid before switching to a new one. Rows are built and signals
// connected once per new grid, and then the rows are filled from the working filter.
void TTMFilterCtrl::SetGrid(TPropertyGrid* grid)
{
    if (grid == grid_)
        return;
    if (grid_)
        grid_->disconnect(this);
    grid_ = grid;
    if (!grid_)
        return;
    BuildRows();
    connect(grid_, &TPropertyGrid::valueChanged, this, &TTMFilterCtrl::RowChanged);
    connect(grid_, &TPropertyGrid::popupRequested, this, &TTMFilterCtrl::OpenRowEditor);
    RefreshBar();
}

void TTMFilterCtrl::BuildRows()
{
    for (const TFilterBarRow& row : Rows()) {
        const QString caption = QString::fromLatin1(row.Caption);
        // Completion is a drop-down whose entry 0 is empty, so the value 0 means no condition.
        // ApplyBar writes only values above 0.
        if (row.Tag == tagDone)
            grid_->AddDropDownRow(row.Tag, caption, {QString(), tr("Completed"), tr("Uncompleted")});
        else if (row.Tag == tagTaskName)
            grid_->AddTextRow(row.Tag, caption, tr("Press 'Enter' for apply"));
        else
            grid_->AddPopupRow(row.Tag, caption);
    }
}

void TTMFilterCtrl::SetPresetsBox(TChoiceBoxAction* box)
{
    if (box_)
        box_->disconnect(this);
    box_ = box;
    if (box_) {
        box_->SetPlaceholder(tr("Custom"));
        connect(box_, &TChoiceBoxAction::chosen, this, &TTMFilterCtrl::SelectPreset);
    }
    // Refills the entries at once, so the box matches the presets and the current selection.
    RefreshPresets();
}

void TTMFilterCtrl::SetSaveAsMenu(QMenu* menu)
{
    if (saveAsMenu_)
        saveAsMenu_->disconnect(this);
    saveAsMenu_ = menu;
    // The menu keeps its first action; BuildReplaceMenu rebuilds the rest each time the menu is
    // about to show.
    if (saveAsMenu_)
        connect(saveAsMenu_, &QMenu::aboutToShow, this, &TTMFilterCtrl::BuildReplaceMenu);
}

void TTMFilterCtrl::SetPopupEdit(TTMBasePopupeditCtrl* host, TFrmBaseEdit* dateForm, TFrmBaseEdit* checkListForm)
{
    popupHost_ = host;
    dateForm_ = dateForm;
    checkListForm_ = checkListForm;
}

void TTMFilterCtrl::RowChanged(int tag)
{
    // The pop-up rows have written their data objects already; the others hold their value.
    Q_UNUSED(tag);
    // Every change rewrites the whole working filter from all rows, not just the row that changed.
    ApplyBar();
}

// Only date and set rows have pop-up editors. An open pop-up is closed first, so the host can be
// pointed at this row's editor, form and data object.
void TTMFilterCtrl::OpenRowEditor(int tag)
{
    if (!grid_ || !popupHost_ || !(IsDateTag(tag) || IsSetTag(tag)))
        return;
    TFrmBaseEdit* form = IsDateTag(tag) ? dateForm_.data() : checkListForm_.data();
    if (!form)
        return;
    if (popupHost_->IsOpen())
        popupHost_->ClosePopup();
    popupHost_->SetPopupProp(grid_->PopupEditor(tag));
    popupHost_->SetPopupEditForm(form);
    if (IsDateTag(tag))
        popupHost_->SetData(&DateData(tag));
    else
        popupHost_->SetData(&ArrayData(tag));
    // Gives each tag its own ini section, for example "PopupPosition3" for tag 3.
    popupHost_->SetIniSection(QStringLiteral("PopupPosition%1").arg(tag));
    popupHost_->Open();
}

// Rebuilds the working filter from scratch: Clear(false) empties it, and each row adds a field
// only when it holds a condition.
void TTMFilterCtrl::ApplyBar()
{
    ITMFilterItem* work = WorkItem();
    if (!grid_ || !work)
        return;
    ITMFilterManager& filters = GetFacade()->GetFilterManager();
    // While writing_ is set, the event handler does not refresh the bar. The flag is reset on both
    // the normal and the exception path, and then the bar is refreshed once.
    writing_ = true;
    try {
        // The bracket groups the clear, the field writes and Changed into one update of the filter
        // manager. It ends while writing_ is still set.
        TUpdateBracket<ITMFilterManager> bracket(filters);
        work->Clear(false);
        for (const TFilterBarRow& row : Rows()) {
            const std::string key = KeyOf(row.Tag);
            if (row.Tag == tagDone) {
                const int value = grid_->Value(row.Tag).toInt();
                if (value > 0)
                    if (auto* field = dynamic_cast<TTMFilterItemField_Integer*>(FindOrAdd(*work, key))) {
                        field->SetHasValue(true);
                        field->SetValue(value);
                    }
            } else if (row.Tag == tagTaskName) {
                const QString text = grid_->Value(row.Tag).toString();
                if (!text.isEmpty())
                    if (auto* field = dynamic_cast<TTMFilterItemField_String*>(FindOrAdd(*work, key)))
                        field->SetText(text.toStdString());
            } else if (IsDateTag(row.Tag)) {
                const TTMDateFilterDataObject& data = DateData(row.Tag);
                // A date row in dfNone adds no field, even when its object still holds dates typed
                // earlier.
                if (data.Mode != dfNone)
                    if (auto* field = dynamic_cast<TTMFilterItemField_Date*>(FindOrAdd(*work, key))) {
                        field->SetMode(data.Mode);
                        field->SetDateBegin(data.DateBegin);
                        field->SetDateEnd(data.DateEnd);
                        field->SetDateOne(data.DateOne);
                        field->SetRelative(data.Relative);
                        field->SetOperator(data.Operator);
                        field->SetShowDateNull(data.ShowDateNull);
                    }
            } else if (IsSetTag(row.Tag)) {
                const TTMArrayFilterDataObject& data = ArrayData(row.Tag);
                bool any = false;
                for (std::size_t i = 0; i < data.Count(); ++i)
                    any = any || data.Item(i).Checked;
                // Only a set row with at least one checked entry adds a field, and that field
                // holds only the checked keys.
                if (any)
                    if (auto* field = dynamic_cast<TTMFilterItemField_Array*>(FindOrAdd(*work, key)))
                        for (std::size_t i = 0; i < data.Count(); ++i)
                            if (data.Item(i).Checked)
                                field->AddItem(data.Item(i).Key.toStdString(), data.Item(i).Caption.toStdString());
            }
        }
        filters.Changed();
    } catch (...) {
        // On failure, the bar is refreshed from whatever the filter now holds, and the exception
        // passes on.
        writing_ = false;
        RefreshBar();
        throw;
    }
    writing_ = false;
    RefreshBar();
}

void TTMFilterCtrl::RefreshBar()
{
    if (grid_) {
        // Blocking the grid's signals keeps SetValue from reaching RowChanged and writing the
        // filter back.
        const QSignalBlocker quiet(grid_);
        const ITMFilterItem* work = WorkItem();
        for (const TFilterBarRow& row : Rows()) {
            const std::string key = KeyOf(row.Tag);
            ITMFilterItemField* field = work && !key.empty() ? work->FindField(key) : nullptr;
            grid_->SetHighlighted(row.Tag, field && !field->IsEmpty());
            if (row.Tag == tagDone) {
                const auto* integer = dynamic_cast<const TTMFilterItemField_Integer*>(field);
                grid_->SetValue(row.Tag, integer && integer->GetHasValue() ? integer->GetValue() : 0);
            } else if (row.Tag == tagTaskName) {
                const auto* text = dynamic_cast<const TTMFilterItemField_String*>(field);
                grid_->SetValue(row.Tag, text ? QString::fromStdString(text->GetText()) : QString());
            } else if (IsDateTag(row.Tag)) {
                TTMDateFilterDataObject& data = DateData(row.Tag);
                // Resets the mode first, so a row without a date field shows empty. The object's
                // other values stay for the next edit.
                data.Mode = dfNone;
                if (const auto* date = dynamic_cast<const TTMFilterItemField_Date*>(field)) {
                    data.Mode = date->GetMode();
                    data.DateBegin = date->GetDateBegin();
                    data.DateEnd = date->GetDateEnd();
                    data.DateOne = date->GetDateOne();
                    data.Relative = date->GetRelative();
                    data.Operator = date->GetOperator();
                    data.ShowDateNull = date->GetShowDateNull();
                }
                grid_->SetValue(row.Tag, data.ToString());
            } else if (IsSetTag(row.Tag)) {
                TTMArrayFilterDataObject& data = ArrayData(row.Tag);
                const auto* array = dynamic_cast<const TTMFilterItemField_Array*>(field);
                // Checks an entry only when the array field holds its key; without a field, every
                // entry is unchecked.
                for (std::size_t i = 0; i < data.Count(); ++i)
                    data.Item(i).Checked = array && array->Contains(data.Item(i).Key.toStdString());
                grid_->SetValue(row.Tag, data.ToString());
            }
        }
    }
    // Runs even without a grid, so the preset box still follows the filter.
    RefreshPresets();
}

// Selects the last preset equal to the working filter, or -1 for a custom filter. Example: with
// presets A and B and a filter equal to B, the index is 1.
void TTMFilterCtrl::RefreshPresets()
{
    const ITMFilterItem* work = WorkItem();
    QStringList names;
    int selected = -1;
    if (GetFacade() && work) {
        const ITMFilterManager& filters = GetFacade()->GetFilterManager();
        for (std::size_t i = 0; i < filters.PresetCount(); ++i) {
            const ITMFilterItem* preset = filters.Presets(i);
            names << QString::fromStdString(preset->GetName());
            if (work->SameAs(*preset))
                selected = static_cast<int>(i);
        }
    }
    if (box_)
        box_->SetEntries(names);
    ShowSelected(selected);
}

// Turns any index outside the preset list into -1, so selected_ is always a valid preset index or
// -1.
void TTMFilterCtrl::ShowSelected(int index)
{
    const std::size_t count = GetFacade() ? GetFacade()->GetFilterManager().PresetCount() : 0;
    selected_ = index >= 0 && static_cast<std::size_t>(index) < count ? index : -1;
    if (box_)
        box_->SetCurrent(selected_);
}

// A bad index or a missing working filter clears the selection. A preset equal to the working
// filter is not applied again, so choosing it raises no filter event.
void TTMFilterCtrl::SelectPreset(int index)
{
    ITMFilterItem* work = WorkItem();
    ITMFilterManager* filters = GetFacade() ? &GetFacade()->GetFilterManager() : nullptr;
    ITMFilterItem* preset = filters && index >= 0 ? filters->Presets(static_cast<std::size_t>(index)) : nullptr;
    if (!work || !preset) {
        ShowSelected(-1);
        return;
    }
    if (!work->SameAs(*preset)) {
        TUpdateBracket<ITMFilterManager> bracket(*filters);
        filters->ApplyPreset(static_cast<std::size_t>(index));
    }
    ShowSelected(index);
}

// An index below 0 saves a new preset under a name asked through AskText. Any other index replaces
// that preset after the user confirms.
void TTMFilterCtrl::SavePreset(int index)
{
    if (!GetFacade() || !GetFacade()->IsOpen())
        return;
    ITMFilterManager& filters = GetFacade()->GetFilterManager();
    if (index < 0) {
        // Without AskText, or when the answer is cancelled or empty, nothing is saved.
        if (!AskText)
            return;
        const std::optional<QString> name = AskText(tr("Enter filter preset name"), tr("Name"));
        if (!name || name->isEmpty())
            return;
        int added = -1;
        {
            TTMEditScope edit(*GetFacade(), "Save filter preset '" + name->toStdString() + "'");
            TUpdateBracket<ITMFilterManager> bracket(filters);
            added = filters.SaveAsPreset(name->toStdString());
        }
        ShowSelected(added);
        return;
    }
    const ITMFilterItem* preset = filters.Presets(static_cast<std::size_t>(index));
    if (!preset)
        return;
    if (!GetFacade()->GetServices().Prompt.Question(
            Quoted("Do you want to replace filter preset '%1'?", preset->GetName()).toStdString()))
        return;
    {
        TTMEditScope edit(*GetFacade(), "Replace filter preset '" + preset->GetName() + "'");
        TUpdateBracket<ITMFilterManager> bracket(filters);
        filters.ReplacePreset(static_cast<std::size_t>(index));
    }
    ShowSelected(index);
}

void TTMFilterCtrl::DeleteSelectedPreset()
{
    if (!GetFacade() || !GetFacade()->IsOpen())
        return;
    ITMFilterManager& filters = GetFacade()->GetFilterManager();
    int index = selected_;
    const ITMFilterItem* preset = index >= 0 ? filters.Presets(static_cast<std::size_t>(index)) : nullptr;
    if (!preset)
        return;
    if (!GetFacade()->GetServices().Prompt.Question(
            Quoted("Do you want to delete filter preset '%1'?", preset->GetName()).toStdString()))
        return;
    {
        TTMEditScope edit(*GetFacade(), "Delete filter preset '" + preset->GetName() + "'");
        filters.DeletePreset(static_cast<std::size_t>(index));
    }
    // After a delete, the preset now at the same index is applied, or the one before it when the
    // last preset was deleted. Example: deleting index 2 of 3 applies index 1. Deleting the only
    // preset leaves -1 and applies nothing.
    if (static_cast<std::size_t>(index) >= filters.PresetCount())
        --index;
    if (index >= 0 && static_cast<std::size_t>(index) < filters.PresetCount()) {
        TUpdateBracket<ITMFilterManager> bracket(filters);
        filters.ApplyPreset(static_cast<std::size_t>(index));
    }
    ShowSelected(index);
}

void TTMFilterCtrl::BuildReplaceMenu()
{
    if (!saveAsMenu_)
        return;
    // Removes every action but the first. Only actions whose parent is the menu are deleted;
    // actions owned elsewhere are just removed.
    const QList<QAction*> entries = saveAsMenu_->actions();
    for (qsizetype i = 1; i < entries.size(); ++i) {
        saveAsMenu_->removeAction(entries[i]);
        if (entries[i]->parent() == saveAsMenu_)
            delete entries[i];
    }
    if (!GetFacade())
        return;
    const ITMFilterManager& filters = GetFacade()->GetFilterManager();
    const bool enabled = !IsFilterEmpty();
    // A separator comes before the first preset entry only. Each entry replaces its preset and is
    // disabled while the working filter is empty.
    for (std::size_t i = 0; i < filters.PresetCount(); ++i) {
        if (i == 0)
            saveAsMenu_->addSeparator();
        QAction* entry = saveAsMenu_->addAction(QString::fromStdString(filters.Presets(i)->GetName()));
        entry->setEnabled(enabled);
        const int index = static_cast<int>(i);
        // Captures the index by value, so each entry replaces the preset that held that position
        // when the menu was built.
        connect(entry, &QAction::triggered, this, [this, index] { SavePreset(index); });
    }
}

} // namespace orlo
