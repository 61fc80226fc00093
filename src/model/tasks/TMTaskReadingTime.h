#pragma once

#include "model/core/TMServices.h"

namespace orlo {

// While a block of task records is read on this thread, "now" for the tasks made and filled
// for it: the time the block started, read from the clock once. A task asks for "now" when it
// is made and again when a stored status or done flag is set, and each clock read converts
// to local time, which a hundred thousand tasks feel; every such value is replaced by what the
// record stores anyway.
class TTMTaskReadingTime {
public:
    explicit TTMTaskReadingTime(TDateTime now);
    ~TTMTaskReadingTime();
    TTMTaskReadingTime(const TTMTaskReadingTime&) = delete;
    TTMTaskReadingTime& operator=(const TTMTaskReadingTime&) = delete;

    // The time of the read in progress on this thread; nullptr when there is none.
    static const TDateTime* Current();

private:
    TDateTime now_;
    const TTMTaskReadingTime* outer_;
};

} // namespace orlo
