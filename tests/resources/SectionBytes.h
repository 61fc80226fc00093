#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orlo::test {

// Builds section bytes by hand from the file layout, so that a test does not merely prove
// that the reader agrees with our own writer.
class TSectionBytes {
public:
    TSectionBytes& Byte(std::uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    TSectionBytes& Int(std::int32_t value)
    {
        const auto raw = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(raw >> shift));
        return *this;
    }
    TSectionBytes& Str(const std::string& text)
    {
        Int(static_cast<std::int32_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace orlo::test
