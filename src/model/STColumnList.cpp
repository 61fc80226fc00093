#include "model/STColumnList.h"

#include "model/TArch.h"

namespace orlo {

void TSTColumnListList::LoadLayouts(TTMArch& arch)
{
    if (arch.ReadCount(1) != 0)
        throw EStreamError("Column layouts are not supported by this build");
    arch.ReadString();   // current layout of the task view
    arch.ReadString();   // current layout of the second view
}

void TSTColumnListList::SaveLayouts(TTMArch& arch)
{
    arch.WriteInt(0);
    arch.WriteString({});
    arch.WriteString({});
}

} // namespace orlo
