/*
 * Sets up the task dialog tests over a facade with an in-memory store. For the fixture's lifetime,
 * form settings are pointed at a temporary folder. Open builds a TFrmTask whose recurrence wizard,
 * messages, sounds and hyperlinks are scripted, so no test needs user input.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>

#include <memory>
#include <string>
#include <vector>

#include "TestDoubles.h"
#include "controllers/categories/TMCategoryEditController.h"
#include "controllers/taskedit/TaskDataObject.h"
#include "forms/taskeditor/FrmTask.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "widgets/dialogs/FrmBase.h"

// The task dialog over an in-memory database, its settings folder a temporary one, the
// recurrence wizard and every message replaced by a script.

namespace orlo::test {

class TaskEditorFixture : public ::testing::Test {
protected:
    TaskEditorFixture()
    {
        facade.SetStream(std::make_unique<TMemoryStore>());
        // Settings such as placement and recurrence defaults land in the temporary folder while
        // this fixture lives.
        TFrmBase::SetSettingsFolder(QString::fromStdString(folder.Path().string()));
    }
    // This clears the folder so later code does not keep the path of this fixture's temporary
    // directory.
    ~TaskEditorFixture() override { TFrmBase::SetSettingsFolder(QString()); }

    ITMCategory* root() { return facade.GetCategoryManager().GetRoot(); }
    ITMCategory* AddCategory(const std::string& name)
    {
        return facade.GetCategoryManager().AddCategory(root(), name, 0);
    }
    QString IdOf(const ITMCategory* category) { return QString::fromStdString(category->GetIDString()); }

    // A dialog over `data`; its messages go to Messages, the wizard answers from WizardAnswers.
    std::unique_ptr<TFrmTask> Open(TFrmBaseEdit::TMode mode, TTaskDataObject& data)
    {
        // Each wizard run is counted and takes the front answer as the chosen kind. For example,
        // with answers {a, b}, the first two runs pick a and then b. The third run cancels and
        // leaves WizardRuns at 3.
        auto form = std::make_unique<TFrmTask>(nullptr, mode, &data, facade, &edit,
                                               [this](ITMRecurrenceRuleList&, std::uint8_t& kind) {
                                                   ++WizardRuns;
                                                   if (WizardAnswers.empty())
                                                       return false;
                                                   kind = WizardAnswers.front();
                                                   WizardAnswers.erase(WizardAnswers.begin());
                                                   return true;
                                               });
        form->ShowMessage = [this](const QString& text) { Messages.push_back(text.toStdString()); };
        // These are no-ops so that no test plays a sound or opens a link.
        form->PlaySound = [](const QString&) {};
        form->OpenHyperlink = [](const QString&) {};
        return form;
    }
    // The new data is stamped from the test clock, which tests can move.
    std::unique_ptr<TTaskDataObject> NewData() { return std::make_unique<TTaskDataObject>(services.Clock.Now()); }
    QString PlacementFile() const { return QString::fromStdString(folder.File("TFrmTask.dsk")); }

    TTempDir folder;
    TTestServices services;
    // Declaration order matters: used is built from services, and facade from used. Reordering
    // these lines would hand on members that are not yet built.
    TTMServices used = services.Get();
    TTMFacade facade{used};
    TTMCategoryEditController edit;
    std::vector<std::string> Messages;
    std::vector<std::uint8_t> WizardAnswers; // the kinds chosen; cancelled once they run out
    int WizardRuns = 0;
};

} // namespace orlo::test
