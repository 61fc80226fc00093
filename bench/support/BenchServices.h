#pragma once

// The services a model needs in a benchmark: the command-line tool's fixed clock, ISO formats, no
// debug output, questions answered "no", a clipboard in memory.

#include "cli/CliDatabase.h"
#include "model/core/TMServices.h"
#include "model/core/TMSystemServices.h"

namespace orlo::bench {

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
