/*
 * Keeps the window's placement and its combined toolbar and dock state as base64 text under the
 * "Default" section of the settings files. The few control properties go under named sections of
 * the store file.
 */
#include "forms/mainwindow/MainWindowLayout.h"

#include <QByteArray>
#include <QMainWindow>

#include <filesystem>

#include "settings/CfgSet.h"
#include "settings/VersionMarker.h"

namespace orlo {
namespace {

constexpr const char* Section = "Default";

QByteArray ReadBlob(const std::string& file, const char* key)
{
    std::string text;
    // A missing key reads as an empty string, which decodes to an empty blob. The callers treat an
    // empty blob as nothing stored.
    TSettings(file).Read(Section, key, text, "");
    return QByteArray::fromBase64(QByteArray::fromStdString(text));
}

bool WriteBlob(const std::string& file, const char* key, const QByteArray& blob)
{
    TSettings settings(file);
    settings.Write(Section, key, blob.toBase64().toStdString());
    // The result is whether the file could be saved.
    return settings.Save();
}

} // namespace

TMainWindowLayout::TMainWindowLayout(QMainWindow& window, TMainWindowLayoutFiles files)
    : window_(window), files_(std::move(files))
{}

bool TMainWindowLayout::Restore()
{
    if (restored_)
        return true;
    restored_ = true;
    const int version = ReadLayoutVersion(files_.Version);
    // The current marker is written before the comparison, so even a run that takes the default
    // path leaves the folder current for the next run.
    WriteLayoutVersion(files_.Version, CurrentLayoutVersion);
    if (version == CurrentLayoutVersion) {
        const QByteArray placement = ReadBlob(files_.Placement, "Geometry");
        if (!placement.isEmpty())
            window_.restoreGeometry(placement);
        std::error_code error;
        // The `error_code` overload turns a filesystem failure into "not there" instead of an
        // exception. The toolbar file is then read.
        const std::string& stateFile =
            std::filesystem::exists(files_.Docking, error) ? files_.Docking : files_.Toolbars;
        const QByteArray state = ReadBlob(stateFile, "State");
        if (!state.isEmpty() && window_.restoreState(state))
            return true;
        // Reports a restore when the geometry alone was applied. For example, with a stored
        // placement but no usable state, the result is true.
        return !placement.isEmpty();
    }
    window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
    return false;
}

bool TMainWindowLayout::Save() const
{
    // The same state blob goes to both files. All three writes happen even when an earlier one
    // fails, because each result is kept separately.
    const QByteArray state = window_.saveState();
    const bool placed = WriteBlob(files_.Placement, "Geometry", window_.saveGeometry());
    const bool toolbars = WriteBlob(files_.Toolbars, "State", state);
    const bool docks = WriteBlob(files_.Docking, "State", state);
    return placed && toolbars && docks;
}

TMainWindowProperties TMainWindowProperties::Read(const std::string& file)
{
    TMainWindowProperties properties;
    TSettings settings(file);
    std::string columns;
    settings.Read("CategoryTree", "Columns", columns, "");
    properties.CategoryColumns = QByteArray::fromBase64(QByteArray::fromStdString(columns));
    // Read as a 32-bit value, then widened. When the keys are absent the defaults are group 0,
    // notes shown and no column state.
    std::int32_t group = 0;
    settings.Read("Navigation", "Group", group, 0);
    properties.NavigationGroup = group;
    settings.Read("TaskGrid", "ShowNotes", properties.ShowNotes, true);
    return properties;
}

bool TMainWindowProperties::Write(const std::string& file) const
{
    TSettings settings(file);
    settings.Write("CategoryTree", "Columns", CategoryColumns.toBase64().toStdString());
    settings.Write("Navigation", "Group", static_cast<std::int32_t>(NavigationGroup));
    settings.Write("TaskGrid", "ShowNotes", ShowNotes);
    return settings.Save();
}

} // namespace orlo
