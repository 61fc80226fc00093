// The program's entry. The window comes with the user interface; until then the program opens
// (or creates) its database, reports what it holds and exits.

#include <cstdio>
#include <iostream>

#include "model/ITMCategory.h"
#include "model/ITMTaskManager.h"
#include "model/TMFacade.h"
#include "model/TMSystemServices.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/ApplicationPaths.h"
#include "shell/DatabaseStartup.h"

int main()
{
    using namespace orlo;
    try {
        const TApplicationPaths paths = TApplicationPaths::Resolve(CurrentExecutablePath());
        paths.CreateFolders();

        TTMApplicationPropManager options;
        options.SettingsFileName = paths.SettingsFile;
        options.HotKeyFileName = paths.HotKeyFile;
        options.DataFolder = paths.DataFolder;
        options.LoadSettings();

        TTMSystemClock clock;
        TTMIsoLocale locale;
        TTMStreamDebugSink sink(std::cerr);
        TTMUnattendedPrompt prompt(sink, false);
        TTMMemoryClipboard clipboard;
        TTMFacade facade(TTMServices{clock, prompt, locale, sink, clipboard});

        if (!OpenDatabase(facade, options, paths.DatabaseFile))
            return 1;
        const bool loaded = facade.Load(true);
        if (loaded && facade.IsOpen())
            std::printf("%s: %zu categories, %zu tasks\n", paths.DatabaseFile.c_str(),
                        facade.GetCategoryManager().GetRoot()->GetChildCount(), facade.GetTaskManager().GetCount());
        facade.Save();
        facade.CloseStream();
        options.SaveSettings();
        return loaded ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "orlotask: %s\n", error.what());
        return 1;
    }
}
