/*
 * Sets up the main-window fixture. Options go to a file in the temporary folder, UseDatabase puts
 * an in-memory journaled store behind the facade, and each new window saves to that store at
 * shutdown.
 */
#include "MainWindowFixture.h"

#include <utility>

namespace orlo::test {

MainWindowFixture::MainWindowFixture()
{
    options.SettingsFileName = dir.File("options.ini");
}

void MainWindowFixture::UseDatabase(std::vector<std::uint8_t> bytes, bool readOnly)
{
    auto store = std::make_unique<TMemoryStore>(std::move(bytes));
    store->ReadOnly = readOnly;
    store->Journaled = true; // each edit is saved as it completes, as with the program's file
    // Kept before ownership moves to the facade, so tests can inspect what saves write.
    stored = store.get();
    facade.SetStream(std::move(store));
}

std::unique_ptr<TFrmMain> MainWindowFixture::NewWindow()
{
    auto window = std::make_unique<TFrmMain>(facade, options, commands, Files());
    window->SaveAtShutdown = [this] {
        ++saves;
        facade.Save();
        return true;
    };
    return window;
}

TMainWindowFiles MainWindowFixture::Files() const
{
    return {{dir.File("TFrmMain.dsk"), dir.File("BarM.dsk"), dir.File("_dock.dsk"), dir.File("ver.dsk"),
             dir.File("Store.dsk")},
            dir.File("Help"),
            dir.File("tips.txt")};
}

} // namespace orlo::test
