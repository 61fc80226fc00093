#pragma once

#include "model/core/TMServices.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace orlo::test {

// Records the boxes the mail queue shows.
class TRecordingPrompt : public ITMUserPrompt {
public:
    bool Question(const std::string& text) override
    {
        Questions.push_back(text);
        return false;
    }
    void Information(const std::string& text) override { Informations.push_back(text); }
    void Warning(const std::string& text) override { Warnings.push_back(text); }
    void Error(const std::string& text) override { Errors.push_back(text); }

    std::vector<std::string> Questions, Informations, Warnings, Errors;
};

// The lines of a folded header field: the field split at each CRLF.
std::vector<std::string> HeaderLines(const std::string& field);

// A minimal owner-thread loop: other threads post tasks, the test's thread runs them.
class TTestLoop {
public:
    std::function<void(std::function<void()>)> Poster();
    // Runs posted tasks until `done` holds or `limit` has passed; returns `done()`.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(60));

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace orlo::test
