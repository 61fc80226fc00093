/*
 * Holds the list of filterable fields, each a key, field class name and caption. Add appends,
 * Items indexes under a contract check, and Find looks a field up by key.
 */
#include "model/filters/TMFilterStruct.h"

#include "model/core/TMContract.h"
#include "model/filters/TMFilterKeys.h"

namespace orlo {

ITMFilterStructItem* TTMFilterStruct::Items(std::size_t index) const
{
    TMRequire(index < items_.size(), "TMFilterManager", "no filterable field at this index");
    return items_[index].get();
}

void TTMFilterStruct::Add(const std::string& key, const std::string& fieldClassName, const std::string& caption)
{
    auto item = std::make_unique<TTMFilterStructItem>();
    item->SetKey(key);
    item->SetFieldClassName(fieldClassName);
    item->SetCaption(caption);
    items_.push_back(std::move(item));
}

ITMFilterStructItem* TTMFilterStruct::Find(const std::string& key) const
{
    // Linear search in insertion order: with duplicate keys only the first entry is ever found,
    // and a missing key gives null.
    for (const auto& item : items_)
        if (SameKey(item->GetKey(), key))
            return item.get();
    return nullptr;
}

} // namespace orlo
