#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "widgets/datagrid/DataGrid.h"

namespace orlo {

class IColumnLayoutBox;
class ITMUserPrompt;
class ITMKernel;
class TSTColumnListList;
class TSTColumnList;

// Joins the store of named column layouts, the grid view being arranged and the layout box:
// applies a layout to the view, captures the view into a layout, saves the arrangement under a
// new or an existing name and deletes layouts. The store belongs to the facade and the box and
// view to the window; the controller only refers to them.
class TTMColumnLayoutController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* DefaultLayoutName = "Default Task View Layout";

    // Asks for a text: question, field label, proposed value; nothing when cancelled.
    using TAskText = std::function<std::optional<std::string>(const std::string& question, const std::string& label,
                                                              const std::string& value)>;

    explicit TTMColumnLayoutController(QObject* owner = nullptr);
    ~TTMColumnLayoutController() override;

    // The store's change of current layout is shown in the box and applied to the view.
    void SetStore(TSTColumnListList* store);
    void SetView(DataGrid* view) { view_ = view; }
    void SetKind(std::int32_t kind) { kind_ = kind; }
    void SetLayoutBox(IColumnLayoutBox* box);
    TSTColumnListList* Store() const { return store_; }
    DataGrid* View() const { return view_; }
    std::int32_t Kind() const { return kind_; }
    // The box while it lives.
    IColumnLayoutBox* LayoutBox() const { return boxIsObject_ && !boxObject_ ? nullptr : box_; }

    // Questions, refusals and the name prompt; without them questions count as "No" and the
    // prompt as cancelled.
    ITMUserPrompt* Prompt = nullptr;
    TAskText AskText;
    // The model whose edits saving and deleting a layout are (each one edit of the history);
    // without it they change the store alone.
    ITMKernel* Kernel = nullptr;

    // The view's arrangement changed since the current layout was applied or stored; written
    // by the window.
    bool Modified = false;
    // The user rearranged the view: marks it modified unless the controller is arranging it.
    void ArrangementChanged();

    void SyncLayoutBox();
    void FillLayoutBox();
    void LayoutBoxChange();
    void ApplyLayout(int index);
    void CaptureLayout(int index);
    void SaveLayoutAs(const std::string& name);
    void DeleteCurrentLayout();
    void PromptSaveLayoutAs();
    void StoreCurrentLayout(bool ask);

    bool CanSaveAs() const;
    // The last layout of a view can never be deleted.
    bool CanDelete() const;

private:
    TSTColumnList* LayoutOfKind(int index) const;

    TSTColumnListList* store_ = nullptr;
    QPointer<DataGrid> view_;
    std::int32_t kind_ = 0;
    IColumnLayoutBox* box_ = nullptr;
    // The box when it is an object that may go first (a window's toolbar action).
    QPointer<QObject> boxObject_;
    bool boxIsObject_ = false;
    bool applying_ = false;
};

} // namespace orlo
