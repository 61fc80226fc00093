#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "controllers/filters/FilterDataObjects.h"
#include "controllers/framework/TMBaseCtrl.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/dialogs/FrmBaseEdit.h"
#include "widgets/editors/PropertyGrid.h"
#include "widgets/popup/TMBasePopupeditCtrl.h"

#include <QMenu>

namespace orlo {

class ITMFilterItem;
class ITMFilterItemField;

// One row of the filter bar: its caption and, as tag, the index of its field in the table of
// filterable fields (which gives the key).
struct TFilterBarRow {
    const char* Caption;
    int Tag;
};

// The filter bar: keeps the rows of its property grid and the working filter in step both
// ways. Whatever the user sets in a row rebuilds the working filter's visible conditions; every
// change of the working filter (the bar, the grid's column filters, the category tree, a
// preset) shows in the rows. It also keeps the presets box, the "Save Filter As" sub-menu and
// four commands: delete the chosen preset, the presets box, save as a new preset, clear.
class TTMFilterCtrl : public TTMBaseCtrl {
    Q_OBJECT
public:
    enum TCommandNumber : std::int32_t {
        cmdDeletePreset = 101,
        cmdPresets = 102,
        cmdNewPreset = 103,
        cmdClearFilter = 104,
    };
    // Row tags.
    enum TRowTag : int {
        tagDone = 0,
        tagStatus = 1,
        tagPriority = 2,
        tagTaskName = 4,
        tagDueDate = 5,
        tagDateCreated = 6,
        tagDateModified = 7,
        tagDateOpened = 8,
        tagDateCompleted = 9,
    };
    static const std::array<TFilterBarRow, 9>& Rows();

    explicit TTMFilterCtrl(QObject* owner = nullptr);
    ~TTMFilterCtrl() override;

    // Builds the rows in the grid and shows the working filter in them.
    void SetGrid(TPropertyGrid* grid);
    TPropertyGrid* Grid() const { return grid_; }
    void SetPresetsBox(TChoiceBoxAction* box);
    // The "Save Filter As" sub-menu; its first entry ("New...") stays, the presets follow.
    void SetSaveAsMenu(QMenu* menu);
    // The one pop-up host of the date and set rows and the two forms it shows.
    void SetPopupEdit(TTMBasePopupeditCtrl* host, TFrmBaseEdit* dateForm, TFrmBaseEdit* checkListForm);
    TTMBasePopupeditCtrl* PopupEdit() const { return popupHost_; }

    // Asks for a text (question, field label); nothing when cancelled. The program shows its
    // text prompt; tests answer from a script.
    std::function<std::optional<QString>(const QString& question, const QString& label)> AskText;

    void ApplyBar();
    void RefreshBar();
    void RefreshPresets();
    // Applies the preset (unless the working filter already equals it) and shows it chosen;
    // an index that names no preset shows "Custom".
    void SelectPreset(int index);
    // -1: a new preset under a name asked for; otherwise replaces that preset after asking.
    void SavePreset(int index);
    void DeleteSelectedPreset();
    void BuildReplaceMenu();
    // The preset the box shows, -1 for "Custom".
    int SelectedPreset() const { return selected_; }

    // The data objects of the date rows (tags 5 to 9) and of the set rows (tags 1 and 2); a
    // tag of another row is a contract violation.
    TTMDateFilterDataObject& DateData(int tag);
    TTMArrayFilterDataObject& ArrayData(int tag);
    // Opens the pop-up editor of a date or set row.
    void OpenRowEditor(int tag);

protected:
    void FacadeChanged() override;
    void CheckActionsEnabled(bool& enabled) override;
    void DoAfterLoad(TStream*, bool) override { RefreshBar(); }

private:
    static bool IsDateTag(int tag) { return tag >= tagDueDate && tag <= tagDateCompleted; }
    static bool IsSetTag(int tag) { return tag == tagStatus || tag == tagPriority; }
    std::string KeyOf(int tag) const;
    ITMFilterItem* WorkItem() const;
    ITMFilterItemField* FindOrAdd(ITMFilterItem& work, const std::string& key) const;
    bool IsFilterEmpty() const;
    void ShowSelected(int index);
    void BuildRows();
    void RegisterCommands();
    void RowChanged(int tag);

    QPointer<TPropertyGrid> grid_;
    QPointer<TChoiceBoxAction> box_;
    QPointer<QMenu> saveAsMenu_;
    QPointer<TTMBasePopupeditCtrl> popupHost_;
    QPointer<TFrmBaseEdit> dateForm_;
    QPointer<TFrmBaseEdit> checkListForm_;
    std::map<int, std::unique_ptr<TTMDateFilterDataObject>> dates_;
    std::map<int, std::unique_ptr<TTMArrayFilterDataObject>> sets_;
    QList<QIcon> statusImages_;
    QList<QIcon> priorityImages_;
    int selected_ = -1;
    bool writing_ = false; // our own change of the model: no refresh from its events
};

} // namespace orlo
