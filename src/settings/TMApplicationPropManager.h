#pragma once

#include <cstdint>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "settings/HotKeyList.h"

namespace orlo {

// Every user option of the program, loaded from and saved to the main settings file, with one
// change callback per option group (general, view, SMTP) that is called only on a real change.
// It also keeps the three global hot keys, stored in a settings file of their own.
//
// The SMTP password is never written to the settings file: it is held in memory here and kept
// by the caller in the system's secret store. A "Password" key left in the file by an older
// version is read once (TakeLegacyPassword) and removed by the next save.
class TTMApplicationPropManager {
public:
    using TChanged = std::function<void(TTMApplicationPropManager&)>;
    using THotKeyHandler = std::function<void()>;
    static constexpr std::size_t MaxHistory = 10;

    TTMApplicationPropManager() = default;

    static std::uint8_t GetEdition();
    static std::string GetProductName();

    std::string SettingsFileName;
    std::string HotKeyFileName;
    // Where "demo.otdb" is looked for when no database was opened before.
    std::string DataFolder;

    void LoadSettings();
    // False when a settings file could not be written.
    bool SaveSettings();

    void SetGeneralChanged(TChanged callback) { generalChanged_ = std::move(callback); }
    void SetViewChanged(TChanged callback) { viewChanged_ = std::move(callback); }
    void SetSMTPChanged(TChanged callback) { smtpChanged_ = std::move(callback); }

    // General options.
    bool GetMinimizeOnStartUp() const { return minimizeOnStartUp_; }
    void SetMinimizeOnStartUp(bool value) { Change(minimizeOnStartUp_, value, generalChanged_); }
    bool GetAutoRun() const { return autoRun_; }
    void SetAutoRun(bool value) { Change(autoRun_, value, generalChanged_); }
    std::int32_t GetAutoSaveMin() const { return autoSaveMin_; }
    void SetAutoSaveMin(std::int32_t value) { Change(autoSaveMin_, value, generalChanged_); }
    // How many edits of a run the Edit menu can undo.
    std::int32_t GetUndoLimit() const { return undoLimit_; }
    void SetUndoLimit(std::int32_t value) { Change(undoLimit_, value, generalChanged_); }
    bool GetMinimizeByEsc() const { return minimizeByEsc_; }
    void SetMinimizeByEsc(bool value) { Change(minimizeByEsc_, value, generalChanged_); }
    bool GetMinimizeToTray() const { return minimizeToTray_; }
    void SetMinimizeToTray(bool value) { Change(minimizeToTray_, value, generalChanged_); }
    bool GetNativeStyle() const { return nativeStyle_; }
    void SetNativeStyle(bool value) { Change(nativeStyle_, value, generalChanged_); }
    // 0 Flat, 1 Standard, 2 UltraFlat, 3 Office2003.
    std::int32_t GetLookAndFeel() const { return lookAndFeel_; }
    void SetLookAndFeel(std::int32_t value) { Change(lookAndFeel_, value, generalChanged_); }
    bool GetShowTipsAtStartup() const { return showTipsAtStartup_; }
    void SetShowTipsAtStartup(bool value) { showTipsAtStartup_ = value; }
    // Opening a database file from the file manager starts this program (a desktop entry and a
    // file type registered in the user's data folders).
    bool GetAssociateFiles() const { return associateFiles_; }
    void SetAssociateFiles(bool value) { Change(associateFiles_, value, generalChanged_); }
    // A desktop notification for every fired reminder; read when a reminder fires, so no
    // callback.
    bool GetShowNotifications() const { return showNotifications_; }
    void SetShowNotifications(bool value) { showNotifications_ = value; }

    // View options.
    std::int32_t GetGridRowHeight() const { return gridRowHeight_; }
    void SetGridRowHeight(std::int32_t value) { Change(gridRowHeight_, value, viewChanged_); }
    bool GetCrossOutDone() const { return crossOutDone_; }
    void SetCrossOutDone(bool value) { Change(crossOutDone_, value, viewChanged_); }
    bool GetNoteAsPlainText() const { return noteAsPlainText_; }
    void SetNoteAsPlainText(bool value) { Change(noteAsPlainText_, value, viewChanged_); }
    std::int32_t GetRoundEA() const { return roundEA_; }
    void SetRoundEA(std::int32_t value) { Change(roundEA_, value, viewChanged_); }

    // SMTP options. Type: 0 no authentication, 1 login, 2 login over a connection that must be
    // switched to TLS first.
    const std::string& GetSMTPHost() const { return smtpHost_; }
    void SetSMTPHost(const std::string& value) { Change(smtpHost_, value, smtpChanged_); }
    std::int32_t GetSMTPPort() const { return smtpPort_; }
    void SetSMTPPort(std::int32_t value) { Change(smtpPort_, value, smtpChanged_); }
    const std::string& GetSMTPUser() const { return smtpUser_; }
    void SetSMTPUser(const std::string& value) { Change(smtpUser_, value, smtpChanged_); }
    const std::string& GetSMTPPassword() const { return smtpPassword_; }
    void SetSMTPPassword(const std::string& value) { Change(smtpPassword_, value, smtpChanged_); }
    const std::string& GetSMTPSenderEMail() const { return smtpSenderEMail_; }
    void SetSMTPSenderEMail(const std::string& value) { Change(smtpSenderEMail_, value, smtpChanged_); }
    const std::string& GetSMTPSenderName() const { return smtpSenderName_; }
    void SetSMTPSenderName(const std::string& value) { Change(smtpSenderName_, value, smtpChanged_); }
    std::int32_t GetSMTPType() const { return smtpType_; }
    void SetSMTPType(std::int32_t value) { Change(smtpType_, value, smtpChanged_); }
    // An extra CA bundle for servers with a private certificate authority.
    const std::string& GetSMTPCAFile() const { return smtpCAFile_; }
    void SetSMTPCAFile(const std::string& value) { Change(smtpCAFile_, value, smtpChanged_); }
    // A password found in the settings file by LoadSettings, handed over once.
    std::optional<std::string> TakeLegacyPassword() { return std::exchange(legacyPassword_, std::nullopt); }

    // The current database and the recently used ones, newest first.
    const std::string& GetDatabaseName() const { return databaseName_; }
    void SetDatabaseName(const std::string& value);
    const std::vector<std::string>& GetFileHistory() const { return fileHistory_; }
    const std::string& GetTaskColumnListVisible() const { return taskColumnListVisible_; }
    void SetTaskColumnListVisible(const std::string& value) { taskColumnListVisible_ = value; }

    // Global hot keys: restore, minimise, new task.
    const std::vector<THotKey>& GetHotKeys() const { return hotKeys_; }
    void SetHotKeys(std::vector<THotKey> keys) { hotKeys_ = std::move(keys); }
    void SetRestoreHotKeyHandler(THotKeyHandler handler) { hotKeyHandlers_[0] = std::move(handler); }
    void SetMinimizeHotKeyHandler(THotKeyHandler handler) { hotKeyHandlers_[1] = std::move(handler); }
    void SetNewTaskHotKeyHandler(THotKeyHandler handler) { hotKeyHandlers_[2] = std::move(handler); }
    // The handler bound to position 0, 1 or 2; empty when none is set.
    const THotKeyHandler& GetHotKeyHandler(std::size_t position) const { return hotKeyHandlers_.at(position); }

private:
    template <class T>
    void Change(T& field, const T& value, const TChanged& callback)
    {
        if (field == value)
            return;
        field = value;
        if (callback)
            callback(*this);
    }
    void ApplyDatabaseNameRules();
    void LoadHotKeys();

    TChanged generalChanged_, viewChanged_, smtpChanged_;

    bool minimizeOnStartUp_ = false;
    bool autoRun_ = true;
    std::int32_t autoSaveMin_ = 2;
    std::int32_t undoLimit_ = 200;
    bool minimizeByEsc_ = false;
    bool minimizeToTray_ = false;
    bool nativeStyle_ = true;
    std::int32_t lookAndFeel_ = 2;
    bool showTipsAtStartup_ = true;
    bool associateFiles_ = true;
    bool showNotifications_ = true;

    std::int32_t gridRowHeight_ = 22;
    bool crossOutDone_ = true;
    bool noteAsPlainText_ = true;
    std::int32_t roundEA_ = 1;

    std::string smtpHost_;
    std::int32_t smtpPort_ = 25;
    std::string smtpUser_;
    std::string smtpPassword_;
    std::string smtpSenderEMail_;
    std::string smtpSenderName_;
    std::int32_t smtpType_ = 1;
    std::string smtpCAFile_;
    std::optional<std::string> legacyPassword_;

    std::string databaseName_;
    std::vector<std::string> fileHistory_;
    std::string taskColumnListVisible_;

    std::vector<THotKey> hotKeys_;
    std::array<THotKeyHandler, THotKeyList::Count> hotKeyHandlers_;
};

} // namespace orlo
