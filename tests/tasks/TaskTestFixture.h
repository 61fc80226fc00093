/*
 * Test doubles and a fixture for task-manager tests: a clock the test sets, a prompt that answers
 * from a script, and listeners that turn each notification into one text line. TaskFixture builds
 * a facade over these services, adds the category "Work" and registers its listener on the task
 * manager. Tests can then compare the listener's events and Names() with expected lists.
 */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "model/ITMCategory.h"
#include "model/ITaskEventListener.h"
#include "model/IReminderListener.h"
#include "model/TMDateTime.h"
#include "model/TMFacade.h"
#include "model/TMSystemServices.h"
#include "model/TMTask.h"
#include "model/TMTaskManager.h"

namespace orlo::test {

inline TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // Date and time are encoded separately and added, so a call without hour, minute and second
    // gives midnight of that day.
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second);
}

inline std::string Text(TDateTime value)
{
    return value == 0 ? std::string("no date") : FormatIsoDateTime(value);
}

class TSettableClock final : public ITMClock {
public:
    TDateTime Now() const override { return now; }
    TDateTime now = 0;
};

// Answers questions from a script (No once the script is used up) and records every text.
class TScriptedPrompt final : public ITMUserPrompt {
public:
    bool Question(const std::string& text) override
    {
        // The question is recorded before the hook runs, so onQuestion already sees it in
        // questions and may still push the answer this call takes.
        questions.push_back(text);
        if (onQuestion)
            onQuestion();
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // All three kinds share messages, so tests can check the order of texts but not their kind.
    void Information(const std::string& text) override { messages.push_back(text); }
    void Warning(const std::string& text) override { messages.push_back(text); }
    void Error(const std::string& text) override { messages.push_back(text); }

    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
    std::function<void()> onQuestion;
};

class TRecordingSink final : public ITMDebugSink {
public:
    void Write(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

// Every notification as one line, with task names.
class TRecordingListener final : public ITaskEventListener {
public:
    void TaskAdded(ITMTask* task, int index) override { Add("Added " + task->GetName() + " " + std::to_string(index)); }
    void TaskDeleted(int index) override { Add("Deleted " + std::to_string(index)); }
    // Only TaskDeleting receives the task, so only its line carries a name; a Deleted line holds
    // just the index.
    void TaskDeleting(ITMTask* task, int index) override
    {
        Add("Deleting " + task->GetName() + " " + std::to_string(index));
    }
    void TaskChanged(ITMTask* task) override { Add("Changed " + task->GetName()); }
    void TasksMoved(int first, int second) override
    {
        Add("Moved " + std::to_string(first) + " " + std::to_string(second));
    }
    void TasksCleared() override { Add("Cleared"); }

    std::vector<std::string> events;

private:
    void Add(const std::string& event) { events.push_back(event); }
};

class TRecordingReminders final : public IReminderListener {
public:
    void RemindDone() override { events.push_back("Done"); }
    void Remind(ITMTask* task) override { events.push_back("Remind " + task->GetName()); }
    std::vector<std::string> events;
};

// Counts the facade's update brackets as a view would see them.
class TBracketCounter final : public IDatabaseParticipant {
public:
    void BeforeSave(TStream&) override {}
    void AfterSave(TStream&) override {}
    void AfterLoad(TStream*, bool) override {}
    void BeginUpdate() override { ++begins; }
    void EndUpdate() override { ++ends; }
    int begins = 0;
    int ends = 0;
};

// A facade with a settable clock, scripted answers and one category, "Work".
class TaskFixture : public ::testing::Test {
protected:
    TaskFixture()
    {
        // A fixed time, so anything computed from the clock gives the same dates in every run.
        clock.now = At(2024, 3, 10, 12, 0);
        // Added under the root at position 0; every task made by AddTask gets this category.
        category = facade.GetCategoryManager().AddCategory(facade.GetCategoryManager().GetRoot(), "Work", 0);
        // Registered here so listener.events holds every notification from the first task on.
        manager.AddListener(&listener);
    }

    TTMTask* AddTask(const std::string& name)
    {
        // The cast gives tests the concrete task type; it relies on the manager making TTMTask
        // objects.
        auto* task = dynamic_cast<TTMTask*>(manager.NewTask());
        task->SetName(name);
        task->SetCategory(category);
        return task;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < manager.GetCount(); ++i)
            names.push_back(manager.GetTask(i)->GetName());
        return names;
    }

    TSettableClock clock;
    TScriptedPrompt prompt;
    TTMIsoLocale locale;
    TRecordingSink debug;
    TTMMemoryClipboard clipboard;
    // Members are built in declaration order, so the doubles exist before services binds them, and
    // the facade, manager and category come after.
    TTMServices services{clock, prompt, locale, debug, clipboard};
    TTMFacade facade{services};
    ITMTaskManager& manager = facade.GetTaskManager();
    ITMCategory* category = nullptr;
    TRecordingListener listener;
};

} // namespace orlo::test
