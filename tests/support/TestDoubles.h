#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/core/TMDatabaseStore.h"
#include "model/core/TMDateTime.h"
#include "model/core/TMKernel.h"
#include "model/core/TMServices.h"
#include "model/core/TMSystemServices.h"

namespace orlo::test {

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

// Moments compared as text, so that a failure shows the dates.
inline std::string Text(TDateTime value)
{
    return value == 0 ? std::string("no date") : FormatIsoDateTime(value);
}

class TFakeClock final : public ITMClock {
public:
    TDateTime Current = 45000.5; // 2023-03-15 12:00
    TDateTime Now() const override { return Current; }
};

// Answers questions from a script (No once it runs out) and records every message, by kind and
// all of them in order (Messages).
class TScriptedPrompt final : public ITMUserPrompt {
public:
    std::deque<bool> Answers;
    std::vector<std::string> Questions, Informations, Warnings, Errors, Messages;
    std::function<void()> OnQuestion; // runs when a question is asked, before it is answered

    bool Question(const std::string& text) override;
    void Information(const std::string& text) override { Record(Informations, text); }
    void Warning(const std::string& text) override { Record(Warnings, text); }
    void Error(const std::string& text) override { Record(Errors, text); }

private:
    void Record(std::vector<std::string>& kind, const std::string& text)
    {
        kind.push_back(text);
        Messages.push_back(text);
    }
};

class TRecordingSink final : public ITMDebugSink {
public:
    std::vector<std::string> Lines;
    void Write(const std::string& line) override { Lines.push_back(line); }
};

// All services of one model, with the doubles above.
struct TTestServices {
    TFakeClock Clock;
    TScriptedPrompt Prompt;
    TTMIsoLocale Locale;
    TRecordingSink Debug;
    TTMMemoryClipboard Clipboard;
    TTMServices Get() { return TTMServices{Clock, Prompt, Locale, Debug, Clipboard}; }
};

// The same doubles as members a fixture names directly (clock.Current, prompt.Answers), over
// the clipboard it chooses: the one in memory, or the system's where a grid copies and pastes.
// A fixture derives from it before its facade, which takes `services`.
template <class TClipboard>
class TFixtureServices {
protected:
    TFakeClock clock;
    TScriptedPrompt prompt;
    TTMIsoLocale locale;
    TRecordingSink debug;
    TClipboard clipboard;
    TTMServices services{clock, prompt, locale, debug, clipboard};
};

// Counts the facade's update brackets as a view sees them.
class TBracketCounter final : public IDatabaseParticipant {
public:
    void BeforeSave(TStream&) override {}
    void AfterSave(TStream&) override {}
    void AfterLoad(TStream*, bool) override {}
    void BeginUpdate() override { ++Begins; }
    void EndUpdate() override { ++Ends; }
    int Begins = 0;
    int Ends = 0;
};

// A database held in memory; it can be told to fail its next replace.
class TMemoryStore final : public ITMDatabaseStore {
public:
    explicit TMemoryStore(std::vector<std::uint8_t> bytes = {}) : Bytes(std::move(bytes)) {}
    std::vector<std::uint8_t> Bytes;
    bool FailNextReplace = false;
    bool ReadOnly = false; // a database the user may not write
    int Replaces = 0;

    std::vector<std::uint8_t> ReadAll() override { return Bytes; }
    // Also empties the journal: everything is in the bytes now.
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override;
    bool IsReadOnly() const override { return ReadOnly; }

    // With a journal, as the program's database file has one: each completed edit is a record
    // here (counted in Appends) until the next whole save; a load applies them.
    bool Journaled = false;
    std::vector<std::vector<std::uint8_t>> Journal;
    int Appends = 0;
    bool HasJournal() const override { return Journaled; }
    TTMJournalContents ReadJournal() override { return {Journal, false, {}}; }
    std::uint64_t AppendJournal(const std::vector<std::uint8_t>& record) override;
    std::uint64_t LastSequence() const override { return static_cast<std::uint64_t>(Appends); }
    // The bytes and the journal, as a store of their own: what a later run would load.
    std::unique_ptr<TMemoryStore> Copy() const { return std::make_unique<TMemoryStore>(*this); }
};

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace orlo::test
