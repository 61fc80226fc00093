/*
 * Loads and saves the program's options, SMTP settings, database file history and visible task
 * columns through one TSettings file, and the hot keys through a second file. LoadSettings reads
 * every value with its default, then ApplyDatabaseNameRules repairs the database name and history,
 * and LoadHotKeys runs last. SaveSettings writes the same values back under the same keys. An
 * empty file name skips that file: on load the members keep their current values, and on save
 * nothing is written.
 */
#include "settings/TMApplicationPropManager.h"

#include <algorithm>
#include <filesystem>

#include "model/core/TMProduct.h"
#include "settings/CfgSet.h"

namespace orlo {
namespace {

constexpr const char* Options = "Options";
constexpr const char* Smtp = "Options_SMTP";
constexpr const char* Database = "DatabaseFile";
constexpr const char* Columns = "TaskColumnListVisible";

bool FileExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

std::uint8_t TTMApplicationPropManager::GetEdition()
{
    return ProgramEdition;
}

std::string TTMApplicationPropManager::GetProductName()
{
    return ProductName;
}

void TTMApplicationPropManager::LoadSettings()
{
    // With no settings file name every member keeps its current value, but hot keys are still
    // loaded.
    if (!SettingsFileName.empty()) {
        const TSettings file(SettingsFileName);
        file.Read(Options, "MinimizeOnStartUp", minimizeOnStartUp_, false);
        file.Read(Options, "AutoRun", autoRun_, true);
        file.Read(Options, "AutoSaveMin", autoSaveMin_, 2);
        file.Read(Options, "UndoLimit", undoLimit_, 200);
        file.Read(Options, "MinimizeByEsc", minimizeByEsc_, false);
        file.Read(Options, "MinimizeToTray", minimizeToTray_, false);
        file.Read(Options, "NativeStyle", nativeStyle_, true);
        file.Read(Options, "LookAndFeel", lookAndFeel_, 2);
        file.Read(Options, "ShowTipsAtStartup", showTipsAtStartup_, true);
        file.Read(Options, "AssociateFiles", associateFiles_, true);
        file.Read(Options, "ShowNotifications", showNotifications_, true);
        file.Read(Options, "GridRowHeight", gridRowHeight_, 22);
        file.Read(Options, "CrossOutDone", crossOutDone_, true);
        file.Read(Options, "NoteAsPlainText", noteAsPlainText_, true);
        file.Read(Options, "RoundEA", roundEA_, 1);
        file.Read(Smtp, "Host", smtpHost_, {});
        file.Read(Smtp, "Port", smtpPort_, 25);
        file.Read(Smtp, "User", smtpUser_, {});
        file.Read(Smtp, "SenderEMail", smtpSenderEMail_, {});
        file.Read(Smtp, "SenderName", smtpSenderName_, {});
        file.Read(Smtp, "Type", smtpType_, 1);
        file.Read(Smtp, "CAFile", smtpCAFile_, {});
        // A password found in the file is copied into both legacyPassword_ and smtpPassword_.
        // SaveSettings erases the Password key, so the password is not written back to this file.
        std::string legacy;
        file.Read(Smtp, "Password", legacy, {});
        if (!legacy.empty()) {
            legacyPassword_ = legacy;
            smtpPassword_ = legacy;
        }
        file.Read(Database, "LastOpened", databaseName_, {});
        std::string history;
        file.Read(Database, "FileHistory", history, {});
        fileHistory_ = SplitCommaText(history);
        // Empty items from the comma list are dropped, so "a,,b" ends as {"a", "b"}.
        std::erase(fileHistory_, std::string());
        file.Read(Columns, "TaskColumnListVisible", taskColumnListVisible_, {});
        ApplyDatabaseNameRules();
    }
    LoadHotKeys();
}

void TTMApplicationPropManager::ApplyDatabaseNameRules()
{
    // When no database was last opened, demo.otdb in DataFolder is used if that file exists.
    if (databaseName_.empty() && !DataFolder.empty()) {
        const std::string demo = (std::filesystem::path(DataFolder) / "demo.otdb").string();
        if (FileExists(demo))
            databaseName_ = demo;
    }
    // Removes history entries whose files no longer exist, walking backward so that an erase does
    // not shift entries still to be checked. The database name itself is not checked.
    for (std::size_t i = fileHistory_.size(); i-- > 0;)
        if (!FileExists(fileHistory_[i]))
            fileHistory_.erase(fileHistory_.begin() + static_cast<std::ptrdiff_t>(i));
    // An empty history is seeded with the current database name.
    if (fileHistory_.empty() && !databaseName_.empty())
        fileHistory_.push_back(databaseName_);
}

void TTMApplicationPropManager::LoadHotKeys()
{
    hotKeys_ = HotKeyFileName.empty() ? std::vector<THotKey>{} : THotKeyList::Load(HotKeyFileName);
    // Fewer than Count entries, including the case of a missing file, replace the whole list with
    // the defaults. The defaults are then written to the hot-key file when it has a name.
    if (hotKeys_.size() < THotKeyList::Count) {
        hotKeys_ = THotKeyList::Defaults();
        if (!HotKeyFileName.empty())
            THotKeyList::Save(HotKeyFileName, hotKeys_);
    }
}

bool TTMApplicationPropManager::SaveSettings()
{
    bool saved = true;
    if (!SettingsFileName.empty()) {
        // The existing file is loaded first, so keys this method does not write survive the save.
        TSettings file(SettingsFileName);
        file.Write(Options, "MinimizeOnStartUp", minimizeOnStartUp_);
        file.Write(Options, "AutoRun", autoRun_);
        file.Write(Options, "AutoSaveMin", autoSaveMin_);
        file.Write(Options, "UndoLimit", undoLimit_);
        file.Write(Options, "MinimizeByEsc", minimizeByEsc_);
        file.Write(Options, "MinimizeToTray", minimizeToTray_);
        file.Write(Options, "NativeStyle", nativeStyle_);
        file.Write(Options, "LookAndFeel", lookAndFeel_);
        file.Write(Options, "ShowTipsAtStartup", showTipsAtStartup_);
        file.Write(Options, "AssociateFiles", associateFiles_);
        file.Write(Options, "ShowNotifications", showNotifications_);
        file.Write(Options, "GridRowHeight", gridRowHeight_);
        file.Write(Options, "CrossOutDone", crossOutDone_);
        file.Write(Options, "NoteAsPlainText", noteAsPlainText_);
        file.Write(Options, "RoundEA", roundEA_);
        file.Write(Smtp, "Host", smtpHost_);
        file.Write(Smtp, "Port", smtpPort_);
        file.Write(Smtp, "User", smtpUser_);
        file.EraseKey(Smtp, "Password");
        file.Write(Smtp, "SenderEMail", smtpSenderEMail_);
        file.Write(Smtp, "SenderName", smtpSenderName_);
        file.Write(Smtp, "Type", smtpType_);
        file.Write(Smtp, "CAFile", smtpCAFile_);
        file.Write(Database, "LastOpened", databaseName_);
        file.Write(Database, "FileHistory", JoinCommaText(fileHistory_));
        file.Write(Columns, "TaskColumnListVisible", taskColumnListVisible_);
        saved = file.Save();
    }
    if (!HotKeyFileName.empty())
        saved = THotKeyList::Save(HotKeyFileName, hotKeys_) && saved;
    return saved;
}

void TTMApplicationPropManager::SetDatabaseName(const std::string& value)
{
    // Setting the current name again leaves the history order unchanged.
    if (value == databaseName_)
        return;
    databaseName_ = value;
    // The name moves to the front of the history with no duplicates, and the list is cut to
    // MaxHistory entries.
    std::erase(fileHistory_, value);
    fileHistory_.insert(fileHistory_.begin(), value);
    if (fileHistory_.size() > MaxHistory)
        fileHistory_.resize(MaxHistory);
}

} // namespace orlo
