#pragma once

#include <QByteArray>

#include <string>

class QMainWindow;

namespace orlo {

// Where the main window keeps its layout in the settings folder.
struct TMainWindowLayoutFiles {
    std::string Placement; // the window's placement file (section "Default")
    std::string Toolbars; // toolbar layout
    std::string Docking; // dock panel layout
    std::string Version; // the layout version marker
    std::string Store; // stored properties of the window's controls
};

// A few properties of the window's controls kept between runs in the "Store" file: the
// category tree's column widths, the open navigation group, whether notes show under the rows.
struct TMainWindowProperties {
    QByteArray CategoryColumns; // the tree header's state; empty when none is stored
    int NavigationGroup = 0;
    bool ShowNotes = true;

    static TMainWindowProperties Read(const std::string& file);
    bool Write(const std::string& file) const;
};

// The window's placement, toolbars and dock panels, kept in the settings folder. Saved layouts
// are restored only when the folder's version marker was already current (an older marker
// means the toolbars changed since: the window starts maximised with the default layout, and
// the current marker is written). Qt keeps toolbars and docks in one state; it is written to
// both the toolbar and the docking file, and restored from the docking file when that exists.
class TMainWindowLayout {
public:
    TMainWindowLayout(QMainWindow& window, TMainWindowLayoutFiles files);

    // Restores the stored layout, once per run (later calls do nothing); false when the
    // default layout was applied.
    bool Restore();
    // Saves placement, toolbars and docks; false when a file could not be written.
    bool Save() const;

private:
    QMainWindow& window_;
    TMainWindowLayoutFiles files_;
    bool restored_ = false;
};

} // namespace orlo
