/*
 * Supplies the model's clock, ISO date texts, debug output, clipboard and prompt using only the
 * standard library. The system clock builds a TDateTime from local calendar fields plus the
 * milliseconds of the current second. The ISO locale slices one formatted text into its date or
 * time part. The unattended prompt sends every message to a debug sink with its kind in front, and
 * for questions the fixed answer too, so a log shows what was decided.
 */
#include "model/core/TMSystemServices.h"

#include <chrono>
#include <ctime>
#include <ostream>

#include "model/core/TMDateTime.h"

namespace orlo {

TDateTime ITMClock::Today() const
{
    // Any clock gets Today from its own Now, with the time of day cut off by DateOf.
    return DateOf(Now());
}

TDateTime TTMSystemClock::Now() const
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    // The broken-down local time holds whole seconds only, so the fraction is taken from the same
    // time point below.
    localtime_r(&seconds, &local);
    // Milliseconds since the epoch modulo 1000 give the fraction of the current second; for
    // example 1234567 ms gives 567.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_year counts years from 1900 and tm_mon counts months from 0, so both are shifted back to
    // calendar numbers.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}

std::string TTMIsoLocale::ShortDate(TDateTime value) const
{
    // In the "yyyy-mm-dd hh:nn:ss" text the first ten characters are the date.
    return FormatIsoDateTime(value).substr(0, 10);
}

std::string TTMIsoLocale::ShortTime(TDateTime value) const
{
    // Position 11 skips the date and the space after it, leaving "hh:nn:ss".
    return FormatIsoDateTime(value).substr(11);
}

std::string TTMIsoLocale::DateTime(TDateTime value) const
{
    const TTimeParts t = DecodeTime(value);
    if (t.Hour == 0 && t.Minute == 0 && t.Second == 0)
        return ShortDate(value);
    return FormatIsoDateTime(value);
}

void TTMStreamDebugSink::Write(const std::string& line)
{
    out_ << line << '\n';
}

void TTMMemoryClipboard::SetTaskData(const std::vector<std::uint8_t>& bytes)
{
    data_ = bytes;
    // Without this, plain text from an earlier SetTasks would stay next to newer data.
    plainText_.clear();
}

void TTMMemoryClipboard::SetTasks(const std::vector<std::uint8_t>& bytes, const std::string& plainText)
{
    data_ = bytes;
    plainText_ = plainText;
}

std::optional<std::vector<std::uint8_t>> TTMMemoryClipboard::GetTaskData() const
{
    return data_;
}

bool TTMUnattendedPrompt::Question(const std::string& text)
{
    sink_.Write("Question: " + text + (answer_ ? " (Yes)" : " (No)"));
    return answer_;
}

void TTMUnattendedPrompt::Information(const std::string& text)
{
    sink_.Write("Information: " + text);
}

void TTMUnattendedPrompt::Warning(const std::string& text)
{
    sink_.Write("Warning: " + text);
}

void TTMUnattendedPrompt::Error(const std::string& text)
{
    sink_.Write("Error: " + text);
}

} // namespace orlo
