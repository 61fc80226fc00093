/*
 * Display name: the name, then any job title in parentheses.
 */
#include "model/resources/TMResource.h"

namespace orlo {

std::string TTMResource::GetDisplayName() const
{
    if (jobTitle_.empty())
        return GetName();
    return GetName() + " (" + jobTitle_ + ")";
}

} // namespace orlo
