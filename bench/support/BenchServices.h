#pragma once

// The services a model needs in a benchmark: a clock standing at one time, ISO formats, no
// debug output, questions answered "no", a clipboard in memory.

#include "model/core/TMServices.h"
#include "model/core/TMSystemServices.h"

namespace orlo::bench {

class TFixedClock final : public ITMClock {
public:
    explicit TFixedClock(TDateTime now) : now_(now) {}
    TDateTime Now() const override { return now_; }

private:
    TDateTime now_;
};

struct TServices {
    explicit TServices(TDateTime now) : Clock(now) {}
    TFixedClock Clock;
    TTMIsoLocale Locale;
    TTMNullDebugSink Sink;
    TTMUnattendedPrompt Prompt{Sink, false};
    TTMMemoryClipboard Clipboard;
    TTMServices Get() { return TTMServices{Clock, Prompt, Locale, Sink, Clipboard}; }
};

} // namespace orlo::bench
