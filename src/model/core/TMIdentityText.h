#pragma once

#include <optional>
#include <string>

#include "model/core/TMBaseItem.h"

namespace orlo {

// The identity whose text form is exactly `text`; none when the text is not in the stored
// form (so comparing identities equals comparing the texts exactly, without building a text
// per item).
inline std::optional<TGUID> ExactIdentity(const std::string& text)
{
    std::optional<TGUID> id = TGUID::Parse(text);
    if (id && id->ToString() != text)
        return std::nullopt;
    return id;
}

} // namespace orlo
