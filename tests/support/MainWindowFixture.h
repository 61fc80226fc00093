#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "DatabaseBytes.h"
#include "TestDoubles.h"
#include "controllers/framework/CommandSet.h"
#include "forms/mainwindow/FrmMain.h"
#include "model/core/TMFacade.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo::test {

// The program's main window over a database held in memory: the model with the service
// doubles, the options and the command list of one run, and the window's layout files in a
// temporary folder. The tests of the window and of the panels that live in it start here.
class MainWindowFixture : public ::testing::Test {
protected:
    MainWindowFixture();

    // Makes `bytes` the database the next window loads; what saves write ends in `stored`.
    // Without it the window starts with no database open.
    void UseDatabase(std::vector<std::uint8_t> bytes, bool readOnly = false);
    // A main window over the database in use, not yet shown. Its save at shutdown, wired as the
    // program wires it, goes to the database in memory and is counted in `saves`; edits are
    // saved as they complete (they enter the facade's history).
    std::unique_ptr<TFrmMain> NewWindow();
    // The window's layout, help and tips files; a window built later with them restores what
    // an earlier one stored.
    TMainWindowFiles Files() const;

    TTempDir dir;
    TTestServices services;
    TTMFacade facade{services.Get()};
    TTMApplicationPropManager options;
    TCommandSet commands;
    TMemoryStore* stored = nullptr;
    int saves = 0;
};

} // namespace orlo::test
