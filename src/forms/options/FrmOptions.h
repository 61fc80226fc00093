#pragma once

#include "widgets/dialogs/FrmBase.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace orlo {

class ITMUserPrompt;
class TTMApplicationPropManager;
class TTMFacade;
class TTMPasswordStore;

// What the options dialog works on besides the options object.
struct TOptionsDialogSetup {
    using TProgress = std::function<void(const std::string&)>;
    // Sends the test message with the SMTP values of `page` (not the stored options); returns
    // "OK" or the error's message. Runs on a worker thread; `progress` may be called from it.
    using TSMTPTest = std::function<std::string(const TTMApplicationPropManager& page, const TProgress& progress,
                                                const std::atomic<bool>& cancel)>;

    TTMApplicationPropManager& Options;
    ITMUserPrompt& Prompt;
    // The open database; without one (or read-only) the password controls are disabled.
    TTMFacade* Facade = nullptr;
    // Where the SMTP password is kept; without one it lives in the options for this run only.
    TTMPasswordStore* PasswordStore = nullptr;
    // Saves the database (reporting a failure itself); true when it was saved.
    std::function<bool()> SaveDatabase = {};
    TSMTPTest TestSMTP = {};
    // Grabs the global hot keys again after the hot-key file was written.
    std::function<void()> ReloadHotKeys = {};
    bool HotKeysSupported = true;
    // Asks a new database password; the "Create a new password" dialog unless replaced.
    std::function<std::optional<std::string>()> AskNewPassword = {};
};

// "Options": the general, appearance, task list and SMTP options, the database password and the
// three global hot keys, on five pages. OK stores everything in a fixed order: the general
// options, then the database with its new protection, then the rest, and the settings file last.
class TFrmOptions : public TFrmBase {
    Q_OBJECT
public:
    enum TPage { General, Appearance, TasksList, SMTP, GlobalHotkeys };
    static constexpr int HotKeyRows = 3;

    explicit TFrmOptions(TOptionsDialogSetup setup, QWidget* parent = nullptr);
    ~TFrmOptions() override;

    void ActionOk() override;

    // The controls, for the program's wiring and for tests.
    QTabWidget* Pages() const { return pages_; }
    QCheckBox* AutoRunBox() const { return autoRun_; }
    QCheckBox* MinimizedBox() const { return minimized_; }
    QCheckBox* ProtectionBox() const { return protection_; }
    QPushButton* ChangePasswordButton() const { return changePassword_; }
    QSpinBox* AutoSaveEdit() const { return autoSave_; }
    QSpinBox* UndoLimitEdit() const { return undoLimit_; }
    QCheckBox* MinimizeByEscBox() const { return minimizeByEsc_; }
    QCheckBox* MinimizeToTrayBox() const { return minimizeToTray_; }
    QCheckBox* AssociateFilesBox() const { return associateFiles_; }
    QCheckBox* NotificationsBox() const { return notifications_; }
    QComboBox* LookAndFeelBox() const { return lookAndFeel_; }
    QCheckBox* NativeStyleBox() const { return nativeStyle_; }
    QSpinBox* RowHeightEdit() const { return rowHeight_; }
    QCheckBox* CrossOutBox() const { return crossOut_; }
    QCheckBox* PlainNoteBox() const { return plainNote_; }
    QComboBox* RoundEABox() const { return roundEA_; }
    QLineEdit* HostEdit() const { return host_; }
    QLineEdit* UserEdit() const { return user_; }
    QLineEdit* PasswordEdit() const { return password_; }
    QSpinBox* PortEdit() const { return port_; }
    QLineEdit* SenderNameEdit() const { return senderName_; }
    QLineEdit* SenderEMailEdit() const { return senderEMail_; }
    QComboBox* AuthenticationBox() const { return authentication_; }
    QLabel* LoginNote() const { return loginNote_; }
    QLabel* KeyringNote() const { return keyringNote_; }
    QPushButton* TestButton() const { return test_; }
    QLabel* TestStatus() const { return testStatus_; }
    QCheckBox* HotKeyEnabledBox(int row) const { return hotKeys_.at(std::size_t(row)).Enabled; }
    QCheckBox* HotKeyModifierBox(int row, int bit) const;
    QComboBox* HotKeyKeyBox(int row) const { return hotKeys_.at(std::size_t(row)).Key; }
    QLabel* HotKeysNote() const { return hotKeysNote_; }

    // The database password as it will be stored on OK.
    const std::string& WorkingPassword() const { return workingPassword_; }
    bool TestRunning() const { return testThread_.joinable() && !testDone_; }

    // Shows the dialog modally; true when it was closed with OK.
    static bool Execute(TOptionsDialogSetup setup, QWidget* parent = nullptr);

protected:
    void RestorePlacement(QSettings& settings) override;
    void StorePlacement(QSettings& settings) override;

private:
    struct THotKeyRow {
        QCheckBox* Enabled = nullptr;
        std::array<QCheckBox*, 4> Modifiers{}; // Ctrl, Shift, Alt, Win
        QComboBox* Key = nullptr;
    };

    QWidget* BuildGeneralPage();
    QWidget* BuildAppearancePage();
    QWidget* BuildTasksListPage();
    QWidget* BuildSMTPPage();
    QWidget* BuildHotKeysPage();
    void LoadControls();
    void ProtectionToggled(bool checked);
    void ChangePassword();
    void AuthenticationChanged(int index);
    void UpdateHotKeyRow(int row);
    void StartTest();
    void FinishTest(const QString& result);
    void StoreSMTPOptions();
    void StoreHotKeys();
    std::optional<std::string> AskNewPassword();

    TOptionsDialogSetup setup_;
    std::string workingPassword_;

    QTabWidget* pages_;
    QCheckBox* autoRun_ = nullptr;
    QCheckBox* minimized_ = nullptr;
    QCheckBox* protection_ = nullptr;
    QPushButton* changePassword_ = nullptr;
    QSpinBox* autoSave_ = nullptr;
    QSpinBox* undoLimit_ = nullptr;
    QCheckBox* minimizeByEsc_ = nullptr;
    QCheckBox* minimizeToTray_ = nullptr;
    QCheckBox* associateFiles_ = nullptr;
    QCheckBox* notifications_ = nullptr;
    QComboBox* lookAndFeel_ = nullptr;
    QCheckBox* nativeStyle_ = nullptr;
    QSpinBox* rowHeight_ = nullptr;
    QCheckBox* crossOut_ = nullptr;
    QCheckBox* plainNote_ = nullptr;
    QComboBox* roundEA_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLineEdit* senderName_ = nullptr;
    QLineEdit* senderEMail_ = nullptr;
    QComboBox* authentication_ = nullptr;
    QLabel* loginNote_ = nullptr;
    QLabel* keyringNote_ = nullptr;
    QPushButton* test_ = nullptr;
    QLabel* testStatus_ = nullptr;
    std::array<THotKeyRow, HotKeyRows> hotKeys_;
    QLabel* hotKeysNote_ = nullptr;

    std::thread testThread_;
    std::atomic<bool> testCancel_{false};
    bool testDone_ = true;
};

} // namespace orlo
