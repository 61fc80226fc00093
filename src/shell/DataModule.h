#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

#include "shell/ApplicationPaths.h"

namespace orlo {

class TTMFacade;
class TTMApplicationPropManager;
class TTMMailQueue;
class TTMPasswordStore;
class ITMUserPrompt;
class TTMSystemClock;
class TQtLocale;
class TQtClipboard;
class TTMNullDebugSink;
class TCommandSet;
class TDatabaseSaving;

// The application's data module: it lives for the whole run and owns the options, the command
// list, the two timers, the mail queue, the facade and the model services. Start-up opens the database;
// the main window then loads it.
class Tdm : public QObject {
    Q_OBJECT
public:
    // Creates the folders, loads the options and applies each option group once.
    Tdm(TApplicationPaths paths, ITMUserPrompt& prompt, QObject* parent = nullptr);
    ~Tdm() override;

    // Starts the timers, creates the facade with its password query and opens the database;
    // false (after telling the user) when the database cannot be opened.
    bool StartUp();

    const TApplicationPaths& Paths() const { return paths_; }
    TTMApplicationPropManager& Options() { return *options_; }
    TTMFacade& Facade() { return *facade_; }
    TTMMailQueue& MailQueue() { return *mailQueue_; }
    TTMPasswordStore& PasswordStore() { return *passwordStore_; }
    ITMUserPrompt& Prompt() { return prompt_; }
    TCommandSet& Commands() { return *commands_; }

    // Asks the password of a protected database; set by the main window (it owns the dialog).
    std::function<bool(const std::string& expected)> AskPassword;
    // Applies the view options to the views (set by the main window).
    std::function<void()> ApplyViewOptions;
    // Applies the look-and-feel options to the whole application (set by the program's entry).
    std::function<void()> ApplyLookAndFeel;
    // The status line of the main window (mail progress, a failure to save).
    std::function<void(const QString&)> ShowStatus;

    void ReminderTick();
    // A background compaction when the database file lacks changes that the journal holds.
    void AutoSaveTick();
    // After an edit: true when every edit is saved. Each completed edit is already in the
    // journal, so this costs next to nothing; it retries edits a failed append kept in memory
    // and starts a background compaction when the journal is due for one. Failures are told
    // to the user in the status bar and once in a message box.
    bool SaveDatabase();
    // Rewrites the whole database file now (the password's protection is in its header);
    // true when written.
    bool SaveDatabaseFile();
    // Saving's policy, the background compaction and the retries; exists after StartUp.
    TDatabaseSaving& Saving() { return *saving_; }

private:
    void ApplyGeneralOptions();
    void ApplySMTPOptions();
    void LoadSMTPPassword();

    TApplicationPaths paths_;
    ITMUserPrompt& prompt_;
    std::unique_ptr<TTMApplicationPropManager> options_;
    std::unique_ptr<TTMSystemClock> clock_;
    std::unique_ptr<TQtLocale> locale_;
    std::unique_ptr<TQtClipboard> clipboard_;
    std::unique_ptr<TTMNullDebugSink> debug_;
    std::unique_ptr<TTMPasswordStore> passwordStore_;
    std::unique_ptr<TTMMailQueue> mailQueue_;
    std::unique_ptr<TTMFacade> facade_;
    std::unique_ptr<TDatabaseSaving> saving_; // goes before the facade
    TCommandSet* commands_; // a child object
    QTimer reminderTimer_;
    QTimer autoSaveTimer_;
};

} // namespace orlo
