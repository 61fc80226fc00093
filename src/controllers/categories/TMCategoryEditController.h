#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>

namespace orlo {

class ITMCategory;

// What the category dialog edits: a plain copy of a category's name and image index.
struct TCategoryDataObject {
    std::string Name;
    std::int32_t ImageIndex = -1;
};

// The category images offered in the category dialog: indexes 0 to CategoryImageCount - 1.
inline constexpr std::int32_t CategoryImageCount = 12;

// Creates and edits categories through the category dialog, writes the confirmed values back
// into the model and saves the database at once.
class TTMCategoryEditController : public QObject {
    Q_OBJECT
public:
    enum class TDialogMode { Create, Edit };
    // Shows the category dialog modally over the active window; true when the user confirmed
    // (the data object then holds the new values). The forms install the real dialog.
    using TDialog = std::function<bool(TCategoryDataObject& data, TDialogMode mode)>;

    explicit TTMCategoryEditController(QObject* owner = nullptr);

    void SetDialog(TDialog dialog) { dialog_ = std::move(dialog); }
    bool HasDialog() const { return static_cast<bool>(dialog_); }
    // False for no category, without a dialog or when the user cancelled.
    bool EditCategory(ITMCategory* category);
    // A new last child of `parent`; false (and nothing created) when cancelled.
    bool NewCategory(ITMCategory* parent);

private:
    TDialog dialog_;
};

} // namespace orlo
