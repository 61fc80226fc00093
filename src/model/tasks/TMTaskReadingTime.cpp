/*
 * Publishes, per thread, the clock time of the task block being read; nested reads stack, each
 * restoring the outer one on exit.
 */
#include "model/tasks/TMTaskReadingTime.h"

namespace orlo {
namespace {

thread_local const TTMTaskReadingTime* current = nullptr;

} // namespace

TTMTaskReadingTime::TTMTaskReadingTime(TDateTime now) : now_(now), outer_(current)
{
    current = this;
}

TTMTaskReadingTime::~TTMTaskReadingTime()
{
    current = outer_;
}

const TDateTime* TTMTaskReadingTime::Current()
{
    return current != nullptr ? &current->now_ : nullptr;
}

} // namespace orlo
