#pragma once

// Included by the program's entry only, which links the forms and the mail layer.

#include <atomic>
#include <functional>
#include <string>

#include "forms/options/FrmOptions.h"
#include "mail/TMSMTPSettingsCheck.h"
#include "shell/DataModule.h"
#include "shell/SMTPSettingsFromOptions.h"

namespace orlo {

// The options dialog over the data module: its options, the open database, the password store,
// the SMTP test on the page's values, and the hot keys grabbed again after OK.
inline TOptionsDialogSetup OptionsDialogSetup(Tdm& dm, std::function<void()> reloadHotKeys, bool hotKeysSupported)
{
    TOptionsDialogSetup setup{.Options = dm.Options(), .Prompt = dm.Prompt()};
    setup.Facade = &dm.Facade();
    setup.PasswordStore = &dm.PasswordStore();
    // The protection is in the file's header: the whole file is written again.
    setup.SaveDatabase = [&dm] { return dm.SaveDatabaseFile(); };
    setup.TestSMTP = [](const TTMApplicationPropManager& page, const TOptionsDialogSetup::TProgress& progress,
                        const std::atomic<bool>& cancel) {
        return RunSMTPTest(SMTPSettingsFromOptions(page), progress, &cancel);
    };
    setup.ReloadHotKeys = std::move(reloadHotKeys);
    setup.HotKeysSupported = hotKeysSupported;
    return setup;
}

} // namespace orlo
