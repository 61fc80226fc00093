#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The few things the model must ask of its surroundings. The GUI implements them with
// message boxes, QLocale and the system clipboard; tests with doubles; the command-line tool
// with fixed forms.

namespace orlo {

// Date-times are days since 1899-12-30 with the time of day as fraction; 0 means no date.
using TDateTime = double;

class ITMClock {
public:
    virtual ~ITMClock() = default;
    virtual TDateTime Now() const = 0; // local time
    TDateTime Today() const; // the local date at 00:00
};

class ITMUserPrompt {
public:
    virtual ~ITMUserPrompt() = default;
    virtual bool Question(const std::string& text) = 0; // Yes/No; true on Yes
    virtual void Information(const std::string& text) = 0;
    virtual void Warning(const std::string& text) = 0;
    virtual void Error(const std::string& text) = 0;
};

// The texts the model formats "with the system's date format".
class ITMLocale {
public:
    virtual ~ITMLocale() = default;
    virtual std::string ShortDate(TDateTime value) const = 0;
    virtual std::string ShortTime(TDateTime value) const = 0;
    virtual std::string DateTime(TDateTime value) const = 0; // time left out at midnight
};

class ITMDebugSink {
public:
    virtual ~ITMDebugSink() = default;
    virtual void Write(const std::string& line) = 0;
    // False when lines are dropped anyway, so that callers need not build them.
    virtual bool IsEnabled() const { return true; }
};

// The system clipboard, as far as copied tasks need it: bytes under a private format.
class ITMClipboard {
public:
    virtual ~ITMClipboard() = default;
    virtual void SetTaskData(const std::vector<std::uint8_t>& bytes) = 0;
    virtual std::optional<std::vector<std::uint8_t>> GetTaskData() const = 0;
    virtual bool HasTaskData() const = 0;
    // Copied tasks as the private bytes and, for other programs, as plain text (one task name
    // a line). A clipboard without a text form keeps the bytes only.
    virtual void SetTasks(const std::vector<std::uint8_t>& bytes, const std::string& plainText)
    {
        (void)plainText;
        SetTaskData(bytes);
    }
};

// The services one model instance uses; none is owned.
struct TTMServices {
    ITMClock& Clock;
    ITMUserPrompt& Prompt;
    ITMLocale& Locale;
    ITMDebugSink& Debug;
    ITMClipboard& Clipboard;
};

} // namespace orlo
