#pragma once

#include <QStringList>

#include <functional>

namespace orlo {

// What the column layout controller needs of the layout box: the item texts, the selected item
// (-1 for none) and the user's pick, which the controller detaches while it fills or selects.
class IColumnLayoutBox {
public:
    virtual ~IColumnLayoutBox() = default;
    virtual QStringList Items() const = 0;
    virtual void SetItems(const QStringList& items) = 0;
    virtual int SelectedIndex() const = 0;
    virtual void SetSelectedIndex(int index) = 0;
    // Called when the user picks an item; an empty handler detaches it.
    virtual void SetOnChange(std::function<void()> handler) = 0;
};

} // namespace orlo
