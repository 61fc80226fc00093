#pragma once

namespace orlo {

class TTMBaseItem;

// Observer of an item manager (categories, resources, assignments). Each notification carries
// the item and its index in the manager's list; ItemDeleted only the former index, because the
// item is gone by then. Listeners are not owned by the managers.
class ITMItemListener {
public:
    virtual ~ITMItemListener() = default;
    virtual void ItemAdded(TTMBaseItem* item, int index) = 0;
    virtual void ItemDeleted(int index) = 0;
    virtual void ItemDeleting(TTMBaseItem* item, int index) = 0;
    virtual void ItemChanged(TTMBaseItem* item, int index) = 0;
};

} // namespace orlo
