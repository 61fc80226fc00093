#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "model/core/TMServices.h"

// Implementations of the model's services that need nothing but the standard library: the
// system clock, the fixed ISO date texts, debug sinks, an in-process clipboard and a prompt
// for programs without a user to ask.

namespace orlo {

class TTMSystemClock final : public ITMClock {
public:
    TDateTime Now() const override;
};

// "yyyy-mm-dd", "hh:nn:ss" and "yyyy-mm-dd hh:nn:ss" (time left out at exactly midnight).
class TTMIsoLocale final : public ITMLocale {
public:
    std::string ShortDate(TDateTime value) const override;
    std::string ShortTime(TDateTime value) const override;
    std::string DateTime(TDateTime value) const override;
};

class TTMNullDebugSink final : public ITMDebugSink {
public:
    void Write(const std::string&) override {}
    bool IsEnabled() const override { return false; }
};

class TTMStreamDebugSink final : public ITMDebugSink {
public:
    explicit TTMStreamDebugSink(std::ostream& out) : out_(out) {}
    void Write(const std::string& line) override;

private:
    std::ostream& out_;
};

class TTMMemoryClipboard final : public ITMClipboard {
public:
    void SetTaskData(const std::vector<std::uint8_t>& bytes) override;
    std::optional<std::vector<std::uint8_t>> GetTaskData() const override;
    bool HasTaskData() const override { return data_.has_value(); }
    void SetTasks(const std::vector<std::uint8_t>& bytes, const std::string& plainText) override;
    const std::string& GetPlainText() const { return plainText_; }

private:
    std::optional<std::vector<std::uint8_t>> data_;
    std::string plainText_;
};

// Answers every question with a fixed answer and passes messages to a sink, prefixed with
// their kind; for programs that run without a user.
class TTMUnattendedPrompt final : public ITMUserPrompt {
public:
    TTMUnattendedPrompt(ITMDebugSink& sink, bool answer) : sink_(sink), answer_(answer) {}
    bool Question(const std::string& text) override;
    void Information(const std::string& text) override;
    void Warning(const std::string& text) override;
    void Error(const std::string& text) override;

private:
    ITMDebugSink& sink_;
    bool answer_;
};

} // namespace orlo
