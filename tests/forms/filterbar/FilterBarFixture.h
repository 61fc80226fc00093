#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "TestDoubles.h"
#include "controllers/filters/TMFilterCtrl.h"
#include "forms/filterbar/FrmEditDateFilter.h"
#include "forms/filterbar/FrmEditFilterCheckList.h"
#include "model/categories/ITMCategory.h"
#include "model/core/TMFacade.h"
#include "model/filters/ITMFilter.h"
#include "model/filters/TMFilterItemFieldTypes.h"
#include "model/filters/TMFilterKeys.h"
#include "model/tasks/ITMTask.h"
#include "model/tasks/ITMTaskManager.h"
#include "widgets/editors/ChoiceBoxAction.h"
#include "widgets/popup/PopupEdit.h"
#include "widgets/editors/PropertyGrid.h"
#include "widgets/popup/TMBasePopupeditCtrl.h"

// The filter bar as the main window builds it, shown offscreen over an open in-memory
// database: the property grid, its controller, the presets box on a toolbar, the "Save Filter
// As" sub-menu, the pop-up host with the real date and check-list editors. Pop-up sizes go to a
// temporary settings folder; preset names and questions come from scripts.

namespace orlo::test {

class FilterBarFixture : public ::testing::Test {
protected:
    FilterBarFixture()
    {
        TFrmBase::SetSettingsFolder(QString::fromStdString(settings.Path().string()));
        services.Clock.Current = At(2024, 3, 10, 12, 0);
        facade.SetStream(std::make_unique<TMemoryStore>());
        toolbar.addAction(&box);
        saveAs.addAction(&newPreset);
        controller.SetFacade(&facade);
        controller.SetGrid(&grid);
        controller.SetPresetsBox(&box);
        controller.SetSaveAsMenu(&saveAs);
        controller.SetPopupEdit(&host, &dateForm, &checkListForm);
        controller.AskText = [this](const QString& question, const QString& label) -> std::optional<QString> {
            Asked.push_back((question + '|' + label).toStdString());
            if (Names.empty())
                return std::nullopt;
            const std::string name = Names.front();
            Names.pop_front();
            return QString::fromStdString(name);
        };
        grid.resize(400, 300);
        grid.show();
        toolbar.show();
    }
    ~FilterBarFixture() override
    {
        host.ClosePopup();
        TFrmBase::SetSettingsFolder(QString());
    }

    ITMFilterItem& Work() { return *facade.GetFilterManager().WorkItem(); }
    ITMFilterItemField* Condition(const char* key) { return Work().FindField(key); }
    QString RowText(int tag) { return grid.Value(tag).toString(); }
    QComboBox& Box() { return *box.Boxes().at(0); }
    // What the presets box shows: the chosen preset's name, or its placeholder.
    QString BoxText() { return Box().currentIndex() >= 0 ? Box().currentText() : Box().placeholderText(); }

    // Sets the working filter as a user would in the bar: a task name, applied with Enter.
    void TypeName(const QString& text, bool pressEnter);
    // Opens a pop-up row, lets `edit` change the open form, then closes it with Ok.
    template <class TForm, class TEdit>
    void EditPopup(int tag, TForm& form, TEdit edit)
    {
        grid.PopupEditor(tag)->DropDown();
        ASSERT_TRUE(host.IsOpen());
        ASSERT_EQ(host.PopupEditForm(), &form);
        edit(form);
        ASSERT_TRUE(form.OkButton()->isEnabled()) << "the edit changed nothing";
        form.OkButton()->click();
        ASSERT_FALSE(host.IsOpen());
    }
    void CheckStatuses(std::initializer_list<int> rows, int tag = TTMFilterCtrl::tagStatus);
    // Saves the working filter as a new preset under `name`.
    void SaveAs(const std::string& name)
    {
        Names.push_back(name);
        controller.SavePreset(-1);
    }

    TTempDir settings;
    TTestServices services;
    TTMServices shared = services.Get();
    TTMFacade facade{shared};
    TPropertyGrid grid;
    QToolBar toolbar;
    TChoiceBoxAction box{"ActionFilterComboBox", "Filter Presets", 93, nullptr};
    QMenu saveAs;
    QAction newPreset{"New..."};
    TTMBasePopupeditCtrl host;
    TFrmEditDateFilter dateForm;
    TFrmEditFilterCheckList checkListForm;
    TTMFilterCtrl controller;
    std::deque<std::string> Names;
    std::vector<std::string> Asked;
};

inline void FilterBarFixture::TypeName(const QString& text, bool pressEnter)
{
    auto* edit = static_cast<QLineEdit*>(grid.Editor(TTMFilterCtrl::tagTaskName));
    edit->clear();
    QTest::keyClicks(edit, text);
    if (pressEnter)
        QTest::keyClick(edit, Qt::Key_Return);
}

inline void FilterBarFixture::CheckStatuses(std::initializer_list<int> rows, int tag)
{
    EditPopup(tag, checkListForm, [&](TFrmEditFilterCheckList& form) {
        for (int row : rows)
            form.List()->item(row)->setCheckState(Qt::Checked);
    });
}

} // namespace orlo::test
