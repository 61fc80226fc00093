#pragma once

namespace orlo {

class TFrmMain;
class TTMApplicationPropManager;

// Whether global hot keys can work in this session (they need an X11 session); the options
// dialog says so on its "Global Hotkeys" page when they cannot.
bool GlobalHotKeysSupported();

// Binds the three hot-key positions to the window (restore, minimise, create a task) and grabs
// the keys of the hot-key file. The window owns what is installed.
void InstallGlobalHotKeys(TFrmMain& window, TTMApplicationPropManager& options);

// Grabs the keys again from the hot-key file, after the options dialog has stored new ones.
// Nothing happens before InstallGlobalHotKeys or without an X11 session.
void ReloadGlobalHotKeys();

} // namespace orlo
