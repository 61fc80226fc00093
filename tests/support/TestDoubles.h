#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "model/TMDatabaseStore.h"
#include "model/TMServices.h"
#include "model/TMSystemServices.h"

namespace orlo::test {

class TFakeClock final : public ITMClock {
public:
    TDateTime Current = 45000.5;   // 2023-03-15 12:00
    TDateTime Now() const override { return Current; }
};

// Answers questions from a script (No once it runs out) and records every message.
class TScriptedPrompt final : public ITMUserPrompt {
public:
    std::deque<bool> Answers;
    std::vector<std::string> Questions, Informations, Warnings, Errors;

    bool Question(const std::string& text) override;
    void Information(const std::string& text) override { Informations.push_back(text); }
    void Warning(const std::string& text) override { Warnings.push_back(text); }
    void Error(const std::string& text) override { Errors.push_back(text); }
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

// A database held in memory; it can be told to fail its next replace.
class TMemoryStore final : public ITMDatabaseStore {
public:
    explicit TMemoryStore(std::vector<std::uint8_t> bytes = {}) : Bytes(std::move(bytes)) {}
    std::vector<std::uint8_t> Bytes;
    bool FailNextReplace = false;
    int Replaces = 0;

    std::vector<std::uint8_t> ReadAll() override { return Bytes; }
    void ReplaceAll(const std::vector<std::uint8_t>& bytes) override;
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
