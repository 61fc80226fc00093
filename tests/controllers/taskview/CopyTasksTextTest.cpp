#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "TaskViewFixture.h"

namespace orlo::test {
namespace {

using CopyTasksTextTest = TaskViewFixture;

// Copied tasks reach other programs as text, one name a line, and "Paste New Task(s)" makes
// the same tasks of that text again.
TEST_F(CopyTasksTextTest, copyTasksAlsoPutsTheNamesAsPlainText)
{
    ITMTask* a = AddTask("Call the plumber");
    ITMTask* b = AddTask("Two\nlines");
    AddTask("Not copied");
    Focus(a);
    Select({a, b});
    controller->CopyTasks();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime->hasFormat(TQtClipboard::TaskMimeType));
    ASSERT_TRUE(mime->hasText());
    EXPECT_EQ(mime->text(), "Call the plumber\nTwo lines\n");

    manager.CreateTasksFromText(myTasks->GetIDString(), mime->text().toStdString());
    ASSERT_EQ(manager.GetCount(), 5u);
    EXPECT_EQ(manager.GetTask(3)->GetName(), "Call the plumber");
    EXPECT_EQ(manager.GetTask(4)->GetName(), "Two lines");
}

} // namespace
} // namespace orlo::test
