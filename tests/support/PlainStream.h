#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/fileformat/TMStream.h"

namespace orlo::test {

// A stream over bytes that is not a memory stream: readers that decode a memory stream in place
// take their general path over it.
class TPlainStream final : public TStream {
public:
    explicit TPlainStream(std::vector<std::uint8_t> bytes) : inner_(std::move(bytes)) {}
    std::size_t Read(void* buffer, std::size_t count) override { return inner_.Read(buffer, count); }
    void Write(const void* buffer, std::size_t count) override { inner_.Write(buffer, count); }
    std::uint64_t GetPosition() const override { return inner_.GetPosition(); }
    void Seek(std::uint64_t position) override { inner_.Seek(position); }
    std::uint64_t GetSize() const override { return inner_.GetSize(); }
    const std::vector<std::uint8_t>& Get() const { return inner_.Bytes(); }

private:
    TMemoryStream inner_;
};

} // namespace orlo::test
