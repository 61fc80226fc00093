#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "shell/ShutdownSave.h"

namespace orlo::test {

// Answers the questions of a shutdown whose save failed from a script (Choices, in order; the
// file to save to) and records what it was asked and told.
class TScriptedQuestions final : public IShutdownSaveQuestions {
public:
    std::deque<TShutdownSaveChoice> Choices;
    std::string FileToSaveTo; // empty: the user cancels the file dialog
    std::vector<std::string> Asked, Errors;
    std::function<void()> OnAsk; // runs when a question is asked, before it is answered

    TShutdownSaveChoice AskAfterFailedSave(const std::string& reason) override
    {
        Asked.push_back(reason);
        if (OnAsk)
            OnAsk();
        const TShutdownSaveChoice choice = Choices.front();
        Choices.pop_front();
        return choice;
    }
    std::string AskFileToSaveTo() override { return FileToSaveTo; }
    void Error(const std::string& text) override { Errors.push_back(text); }
};

} // namespace orlo::test
