/*
 * Builds the category panel and its tree controller over a facade, wires the category commands to
 * them, and gives tests helpers to seed categories and tasks and read back what the tree, the
 * selection, the working filter and the store hold. The constructor runs in a fixed order. It
 * attaches the store, installs a scripted dialog, points the tree controller at the facade and
 * category manager, binds the commands, attaches the panel, wraps the tree model in a model
 * tester, and shows the panel. The destructor detaches these links before the members are
 * destroyed.
 */
#pragma once

#include <QAbstractItemModelTester>
#include <QAction>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestDoubles.h"
#include "controllers/categories/CategoryCommands.h"
#include "controllers/categories/CategoryTreeModel.h"
#include "controllers/framework/CommandSet.h"
#include "controllers/framework/IdleActionUpdater.h"
#include "controllers/categories/TMCategoryEditController.h"
#include "controllers/categories/TMCategoryTreeController.h"
#include "forms/categories/CategoryPanel.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"

// The "Categories Bar" panel shown offscreen over an in-memory database, its tree controller
// bound to the command set's category commands, the category dialog replaced by a script.

namespace orlo::test {

class CategoryViewFixture : public ::testing::Test {
protected:
    // With open false the facade gets no stream, so a test can exercise the closed state; the
    // IsOpen rule set below reads the facade each time it runs.
    explicit CategoryViewFixture(bool open = true)
    {
        if (open)
            facade.SetStream(std::make_unique<TMemoryStore>());
        // Read once here: myTasks is the root's first child when one exists, else null, and
        // categories added later do not change it.
        myTasks = root()->GetChildCount() > 0 ? root()->GetChild(0) : nullptr;
        commands.IsOpen = [this] { return facade.IsOpen(); };
        // Each dialog call records its mode and then takes the oldest queued answer. With no
        // answer left it returns false and leaves the data untouched, which the controller sees as
        // a cancel.
        edit.SetDialog([this](TCategoryDataObject& data, TTMCategoryEditController::TDialogMode mode) {
            DialogModes.push_back(mode);
            if (DialogAnswers.empty())
                return false;
            data = DialogAnswers.front();
            // Erasing from the front makes the answers come out in the order the test queued them.
            DialogAnswers.erase(DialogAnswers.begin());
            return true;
        });
        tree.SetFacade(&facade);
        tree.SetCategoryManager(&facade.GetCategoryManager());
        BindCategoryCommands(commands, tree, edit);
        panel.SetController(&tree);
        // The tester is created after the controller is bound, so it checks the model the panel
        // actually shows. Fatal mode stops the test at the first broken model contract.
        tester = std::make_unique<QAbstractItemModelTester>(tree.GetTreeModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        // A sized and shown panel lets the view lay out rows, so current-index and selection
        // changes behave as on screen.
        panel.resize(400, 300);
        panel.show();
    }
    ~CategoryViewFixture() override
    {
        // The tester goes first while the model still exists; the panel and controller links are
        // cleared before the members themselves are destroyed.
        tester.reset();
        panel.SetController(nullptr);
        tree.SetFacade(nullptr);
    }

    ITMCategory* root() { return facade.GetCategoryManager().GetRoot(); }
    ITMCategory* AddCategory(const std::string& name, ITMCategory* parent = nullptr)
    {
        // A null parent means a top-level category under the root.
        return facade.GetCategoryManager().AddCategory(parent ? parent : root(), name, 0);
    }
    ITMTask* AddTask(const std::string& name, ITMCategory* category, bool done = false)
    {
        // The bracket scopes the name, category and status edits together with the add notice as
        // one update of the facade.
        TTMUpdateBracket bracket(facade);
        ITMTask* task = tasks.NewTask();
        task->SetName(name);
        task->SetCategory(category);
        if (done)
            task->SetStatus(5);
        tasks.NotifyAdded(task);
        return task;
    }

    QTreeView& View() { return *panel.Tree(); }
    TCategoryTreeModel& Model() { return *tree.GetTreeModel(); }
    QAction& Command(TCommand command) { return *commands.Action(command); }
    // Runs every command rule, as the idle event loop does.
    void Update() { TIdleActionUpdater::Instance().UpdateAll(); }

    // The names the tree shows, top to bottom (first level).
    std::vector<std::string> Rows()
    {
        std::vector<std::string> names;
        for (int row = 0; row < Model().rowCount(); ++row)
            names.push_back(Model().index(row, 0).data().toString().toStdString());
        return names;
    }
    QModelIndex RowOf(const ITMCategory* category)
    {
        auto* node = Model().Find(category->GetIDString());
        // An unknown category gives an invalid index, so Select then clears the current row
        // instead of failing.
        return node ? Model().IndexOf(*node) : QModelIndex();
    }
    void Select(const ITMCategory* category) { View().setCurrentIndex(RowOf(category)); }
    std::string SelectedName()
    {
        const ITMCategory* category = tree.GetSelectedCategory();
        // The "(none)" text keeps an empty selection readable in assertion output.
        return category ? category->GetName() : std::string("(none)");
    }
    // The identity texts of the working filter's category condition, as category names.
    std::vector<std::string> FilteredNames()
    {
        auto* condition = dynamic_cast<TTMFilterItemField_Array*>(
            facade.GetFilterManager().WorkItem()->FindField(FilterKey::Category));
        std::vector<std::string> names;
        // Each condition item is an id and caption pair. An id with no category left falls back to
        // the raw id, and the names are sorted so the condition's order does not matter.
        for (const auto& [id, caption] : condition->GetItems()) {
            const ITMCategory* category = facade.GetCategoryManager().FindByID(id);
            names.push_back(category ? category->GetName() : id);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::uint8_t>& StoredBytes() { return Store().Bytes; }
    // Valid only when the constructor attached the in-memory store.
    TMemoryStore& Store() { return dynamic_cast<TMemoryStore&>(*facade.GetStream()); }
    // Loads the (empty) database with a journal, as the program opens its file: from here on
    // each completed edit is saved as a journal record.
    void OpenWithJournal()
    {
        // The flag is set before Load so the load itself starts the journal.
        Store().Journaled = true;
        ASSERT_TRUE(facade.Load(false));
    }

    // Members initialise in declaration order: services before the copy used by the facade, and
    // the facade before the task manager reference taken from it.
    TTestServices services;
    TTMServices used = services.Get();
    TTMFacade facade{used};
    ITMTaskManager& tasks = facade.GetTaskManager();
    ITMCategory* myTasks = nullptr;
    TCommandSet commands;
    TTMCategoryEditController edit;
    TTMCategoryTreeController tree;
    TCategoryPanel panel;
    std::unique_ptr<QAbstractItemModelTester> tester;
    // What the scripted category dialog answers, in turn (cancel once they run out).
    std::vector<TCategoryDataObject> DialogAnswers;
    // The mode of each dialog call, in call order, so tests can tell which dialog the controller
    // opened.
    std::vector<TTMCategoryEditController::TDialogMode> DialogModes;
};

} // namespace orlo::test
