/*
 * Provides a fixture for note-panel tests: it opens the main window over a database whose tasks
 * carry plain and RTF note lines, shows the "Note" panel, waits until the window is active, and
 * finds the note box and note controller by their object names. Open must run first, because every
 * other helper works through the window, box and note members it sets. The helpers then focus a
 * task in the grid, type at the end of the note box as a user would, and refresh the command
 * states. LinesOf and JoinedLines convert between a text and the line list that a task's note
 * holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>
#include <QTextEdit>

#include <memory>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/notes/TMTaskNoteController.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "forms/mainwindow/FrmMain.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

namespace orlo::test {

// Describes one task to create; each note text is split at newlines into lines.
struct TNoteOfTask {
    std::string Name;
    std::string PlainNote;
    std::string RichNote; // RTF source, one line per line
};

// Lines as a task's note list holds them.
inline TTMLines LinesOf(const std::string& text)
{
    // Splits at '\n' and keeps empty lines; empty text gives no lines. For example, "a\nb" gives
    // {"a", "b"}, and "a\n" gives {"a", ""} because the last search starts at 2, finds nothing,
    // and adds the empty rest.
    TTMLines lines;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

// Puts '\n' between lines with none at the end; {""} joins to "", which LinesOf turns back into no
// lines.
inline std::string JoinedLines(const TTMLines& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\n" : "") + lines[i];
    return text;
}

// The main window with its "Note" panel shown, over a database of tasks with notes.
class NotePanelFixture : public MainWindowFixture {
protected:
    void Open(const std::vector<TNoteOfTask>& tasks, bool readOnly = false)
    {
        std::vector<std::string> names;
        for (const TNoteOfTask& wanted : tasks)
            names.push_back(wanted.Name);
        // The lambda gets each task by its position and fills the plain and RTF notes from the
        // matching entry; readOnly is passed on to UseDatabase.
        UseDatabase(DatabaseWith(names,
                                 [&tasks](ITMTask& task, std::size_t index) {
                                     task.GetNote() = LinesOf(tasks[index].PlainNote);
                                     task.GetNoteRTF() = LinesOf(tasks[index].RichNote);
                                 }),
                    readOnly);
        window = NewWindow();
        window->Panel("dpNote")->show();
        window->show();
        window->activateWindow();
        // The window must be active before the helpers type, because keyboard input needs the
        // focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        box = window->findChild<QTextEdit*>("eNote");
        ASSERT_NE(box, nullptr);
        note = window->findChild<TTMTaskNoteController*>("NoteController");
        ASSERT_NE(note, nullptr);
    }

    ITMTask* Task(int index) { return facade.GetTaskManager().GetTask(index); }
    TTMTaskViewController& View() { return window->TaskView(); }
    QAction* Command(TCommand command) { return commands.Action(command); }

    // Focuses the task in the grid, as a click on its row does.
    void FocusTask(int index)
    {
        View().SetFocusedTask(Task(index));
        QCoreApplication::processEvents();
    }

    // Gives the note box the input focus and types at its end, as the user does.
    void TypeIntoNote(const QString& text)
    {
        // The focus reason stands for a click; processing events lets the focus arrive before it
        // is checked.
        box->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        // The cursor moves to the end so the typed text is added after the existing note.
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, text);
    }

    void UpdateCommands() { TIdleActionUpdater::Instance().UpdateAll(); }

    std::unique_ptr<TFrmMain> window;
    QTextEdit* box = nullptr;
    TTMTaskNoteController* note = nullptr;
};

} // namespace orlo::test
