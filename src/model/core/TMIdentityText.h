#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/core/TMBaseItem.h"

namespace orlo {

// The identity whose text form is exactly `text`; none when the text is not in the stored
// form (so comparing identities equals comparing the texts exactly, without building a text
// per item).
inline std::optional<TGUID> ExactIdentity(std::string_view text)
{
    return TGUID::ParseStored(text);
}

// TGUID::ToString's text held in place: a writer of every task's identity needs no string
// of its own for each.
class TIdentityText {
public:
    explicit TIdentityText(const TGUID& id)
    {
        static constexpr char Digits[] = "0123456789ABCDEF";
        char* out = text_.data();
        *out++ = '{';
        const auto put = [&out](std::uint32_t value, int digits) {
            for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
                *out++ = Digits[(value >> shift) & 0xF];
        };
        put(id.Data1, 8);
        *out++ = '-';
        put(id.Data2, 4);
        *out++ = '-';
        put(id.Data3, 4);
        *out++ = '-';
        put(id.Data4[0], 2);
        put(id.Data4[1], 2);
        *out++ = '-';
        for (std::size_t i = 2; i < id.Data4.size(); ++i)
            put(id.Data4[i], 2);
        *out = '}';
    }
    std::string_view View() const { return {text_.data(), text_.size()}; }

private:
    std::array<char, 38> text_{};
};

} // namespace orlo
