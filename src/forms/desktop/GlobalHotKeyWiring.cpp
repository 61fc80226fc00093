/*
 * Wires the three hot-key handlers of the application options to the main window and keeps one
 * TGlobalHotKeys object and the options in a process-wide record. InstallGlobalHotKeys must run
 * first. After that, ReloadGlobalHotKeys reads the key list, picks out the enabled entries and
 * registers them together with the handlers of their positions.
 */
#include "forms/desktop/GlobalHotKeyWiring.h"

#include <QPointer>

#include "controllers/taskview/TMTaskViewController.h"
#include "forms/mainwindow/FrmMain.h"
#include "forms/desktop/TrayController.h"
#include "platform/GlobalHotKeys.h"
#include "settings/HotKeyList.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {
namespace {

// The installed keys and where they come from; one main window per program.
struct TInstalled {
    // The window owns the keys object; the QPointer turns null once the window deletes it, and
    // Reload then does nothing.
    QPointer<TGlobalHotKeys> Keys;
    TTMApplicationPropManager* Options = nullptr;
};

TInstalled& Installed()
{
    static TInstalled installed;
    return installed;
}

} // namespace

bool GlobalHotKeysSupported()
{
    return TGlobalHotKeys::IsSupported();
}

void InstallGlobalHotKeys(TFrmMain& window, TTMApplicationPropManager& options)
{
    // The handlers keep a pointer to the window, so they must not run after the window is
    // destroyed.
    TFrmMain* frame = &window;
    options.SetRestoreHotKeyHandler([frame] { frame->BringToFront(); });
    options.SetMinimizeHotKeyHandler([frame] { frame->Tray().Minimize(); });
    options.SetNewTaskHotKeyHandler([frame] {
        // The steps run in order: bring the window forward, switch to the task list, then create
        // the task.
        frame->BringToFront();
        frame->ActivateTaskLevel();
        frame->TaskView().NewTask();
    });
    // The window becomes the parent and so owns the keys object.
    Installed().Keys = new TGlobalHotKeys(&window);
    Installed().Options = &options;
    ReloadGlobalHotKeys();
}

void ReloadGlobalHotKeys()
{
    TInstalled& installed = Installed();
    if (installed.Keys.isNull() || installed.Options == nullptr)
        return;
    TTMApplicationPropManager& options = *installed.Options;
    std::vector<THotKey> keys;
    // With no file name, or with a file that yields fewer than Count entries, the options' own
    // list is used instead.
    if (!options.HotKeyFileName.empty())
        keys = THotKeyList::Load(options.HotKeyFileName);
    if (keys.size() < THotKeyList::Count)
        keys = options.GetHotKeys();
    std::vector<TGlobalHotKeys::TBinding> bindings;
    // Entries beyond Count are ignored. Disabled entries are skipped, and entry i keeps the
    // handler of position i.
    for (std::size_t i = 0; i < keys.size() && i < THotKeyList::Count; ++i) {
        if (keys[i].Enabled)
            bindings.push_back({QKeySequence(QString::fromStdString(keys[i].Key), QKeySequence::PortableText),
                                options.GetHotKeyHandler(i)});
    }
    // The whole set is registered on every call, not only the entries that changed.
    installed.Keys->Register(bindings);
}

} // namespace orlo
