/*
 * Owns the resources in creation order, finds them by identity text, and reads and writes them as
 * records of strings in a fixed order. Every deletion goes through Delete. Delete tells listeners
 * first, then has the assignment manager drop the resource's assignments, and only then destroys
 * the object. Clear runs all its deletions inside one update bracket of the kernel. Loading clears
 * first and then appends one resource per record.
 */
#include "model/resources/TMResourceManager.h"

#include <algorithm>

#include "model/core/ITMItemListener.h"
#include "model/core/TMContract.h"
#include "model/core/TMIdentityText.h"
#include "model/core/TMKernel.h"
#include "model/core/TMProduct.h"
#include "model/fileformat/TArch.h"

namespace orlo {
namespace {

constexpr const char* Unit = "TMResourceManager";
// The fields of a record that every version carries: identity, name, e-mail, address, phone
// and job title, each at least a length.
constexpr std::size_t MinRecordSize = 6 * sizeof(std::int32_t);

} // namespace

// Destroys from the back without going through Delete, so neither listeners nor the assignment
// manager take part.
TTMResourceManager::~TTMResourceManager()
{
    // Nobody is told while the model goes away.
    listeners_.Clear();
    while (!resources_.empty())
        resources_.pop_back();
}

ITMResource* TTMResourceManager::GetItem(std::size_t index) const
{
    // An out-of-range index gives null rather than failing.
    return index < resources_.size() ? resources_[index].get() : nullptr;
}

void TTMResourceManager::AddListener(ITMItemListener* listener)
{
    TMRequire(listener != nullptr, Unit, "null listener");
    // A listener added twice is told twice.
    listeners_.Append(listener);
}

void TTMResourceManager::RemoveListener(ITMItemListener* listener)
{
    listeners_.RemoveFirst(listener);
}

void TTMResourceManager::Clear()
{
    TTMUpdateBracket bracket(GetKernel());
    while (!resources_.empty()) {
        const std::size_t before = resources_.size();
        // Always index 0, because each deletion shifts the rest to the front.
        Delete(0);
        if (resources_.size() == before)
            break; // a listener put one back; do not loop for ever
    }
}

ITMResource* TTMResourceManager::CreateResource()
{
    resources_.push_back(std::make_unique<TTMResource>(*this));
    return resources_.back().get();
}

void TTMResourceManager::Delete(int index)
{
    // An out-of-range index does nothing and tells nobody.
    if (index < 0 || static_cast<std::size_t>(index) >= resources_.size())
        return;
    TTMResource* resource = resources_[static_cast<std::size_t>(index)].get();
    // A listener may remove itself while being told: walk a copy.
    listeners_.Notify(&ITMItemListener::ItemDeleting, resource, index);
    // Assignments go before the object, so none is left pointing at a destroyed resource.
    GetKernel().GetAssignmentManager().DeleteByResource(resource);
    // Found again by pointer, since a listener may have reordered or removed resources during
    // ItemDeleting. If it is gone, ItemDeleted is not sent.
    const auto it = std::find_if(resources_.begin(), resources_.end(),
                                 [resource](const auto& item) { return item.get() == resource; });
    if (it == resources_.end())
        return;
    resources_.erase(it);
    // Reports the index the resource had when deletion began.
    listeners_.Notify(&ITMItemListener::ItemDeleted, index);
}

ITMResource* TTMResourceManager::FindByID(const std::string& idText) const
{
    const int index = IndexOfID(idText);
    return index < 0 ? nullptr : resources_[static_cast<std::size_t>(index)].get();
}

int TTMResourceManager::IndexOfID(const std::string& idText) const
{
    const std::optional<TGUID> id = ExactIdentity(idText);
    // A text that yields no identity matches no resource.
    if (!id)
        return -1;
    // A linear search, so the first resource with that identity in list order wins when identities
    // repeat.
    for (std::size_t i = 0; i < resources_.size(); ++i)
        if (resources_[i]->GetID() == *id)
            return static_cast<int>(i);
    return -1;
}

void TTMResourceManager::LoadResources(TTMArch& arch)
{
    Clear();
    // A negative file version is read as the current database version.
    const std::int32_t version = arch.FileVersion < 0 ? DatabaseVersion : arch.FileVersion;
    const std::int32_t count = arch.ReadCount(MinRecordSize);
    for (std::int32_t i = 0; i < count; ++i) {
        ITMResource* resource = CreateResource();
        resource->SetIDString(arch.ReadString());
        resource->SetName(arch.ReadString());
        resource->SetEMail(arch.ReadString());
        resource->SetAddress(arch.ReadString());
        resource->SetPhone(arch.ReadString());
        resource->SetJobTitle(arch.ReadString());
        // Older files lack these fields, so the new resource keeps them empty.
        if (version >= 9)
            resource->SetFileName(arch.ReadString());
        if (version >= 11)
            resource->SetDepartment(arch.ReadString());
    }
}

void TTMResourceManager::SaveResources(TTMArch& arch)
{
    // Writes all eight fields for every resource, the layout that reading expects from version 11
    // onwards.
    arch.WriteInt(static_cast<std::int32_t>(resources_.size()));
    for (const auto& resource : resources_) {
        arch.WriteString(resource->GetIDString());
        arch.WriteString(resource->GetName());
        arch.WriteString(resource->GetEMail());
        arch.WriteString(resource->GetAddress());
        arch.WriteString(resource->GetPhone());
        arch.WriteString(resource->GetJobTitle());
        arch.WriteString(resource->GetFileName());
        arch.WriteString(resource->GetDepartment());
    }
}

} // namespace orlo
