/*
 * Reads the resource and assignment sections, each of which must hold a count of zero, and writes
 * each as a zero count. Any other count ends the load with EStreamError.
 */
#include "model/TMResourceManager.h"

#include "model/TArch.h"

namespace orlo {

void TTMResourceManager::LoadResources(TTMArch& arch)
{
    if (arch.ReadCount(1) != 0)
        throw EStreamError("Resource records are not supported by this build");
}

void TTMResourceManager::SaveResources(TTMArch& arch)
{
    arch.WriteInt(0);
}

void TTMAssignmentManager::LoadAssignments(TTMArch& arch)
{
    if (arch.ReadCount(1) != 0)
        throw EStreamError("Assignment records are not supported by this build");
}

void TTMAssignmentManager::SaveAssignments(TTMArch& arch)
{
    arch.WriteInt(0);
}

} // namespace orlo
