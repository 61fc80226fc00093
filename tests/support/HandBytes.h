#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orlo::test {

using Bytes = std::vector<std::uint8_t>;

// Builds file content byte by byte from the documented layout, without the program's own
// reader/writer, so that the tests prove the layout and not merely agreement with ourselves.
class THandBytes {
public:
    THandBytes& Byte(std::uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    THandBytes& Int(std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(v >> shift));
        return *this;
    }
    THandBytes& Double(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int shift = 0; shift < 64; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
        return *this;
    }
    THandBytes& Str(const std::string& text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    // Lines are stored as one text, each line followed by CR LF.
    THandBytes& Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return Str(text);
    }
    THandBytes& Append(const Bytes& more)
    {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    const Bytes& Get() const { return bytes_; }

private:
    Bytes bytes_;
};

} // namespace orlo::test
