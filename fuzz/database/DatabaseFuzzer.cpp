// Loads arbitrary bytes as a database file: any input must fail cleanly or load, never crash,
// hang or allocate far beyond its size.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"

namespace {

class TBytesStore final : public orlo::ITMDatabaseStore {
public:
    explicit TBytesStore(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::vector<std::uint8_t> ReadAll() override { return bytes_; }
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override { bytes_ = bytes; }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orlo;
    static TTMSystemClock clock;
    static TTMIsoLocale locale;
    static TTMNullDebugSink sink;
    static TTMUnattendedPrompt prompt(sink, false);
    static TTMMemoryClipboard clipboard;
    TTMFacade facade(TTMServices{clock, prompt, locale, sink, clipboard});
    facade.SetPasswordQuery([](bool&) {});
    facade.SetStream(std::make_unique<TBytesStore>(std::vector<std::uint8_t>(data, data + size)));
    if (facade.Load(true) && facade.IsOpen())
        facade.Save();
    return 0;
}
