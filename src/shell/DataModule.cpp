/*
 * Implements the data module's life cycle. The constructor builds the mail queue, creates the
 * folders, loads the options and the SMTP password, registers the option-change callbacks and
 * applies the general and SMTP groups once. StartUp must run next: it creates the model services,
 * the facade, the saving policy and the read-only guard, then opens the database. The timers
 * forward to the facade and the saving object, and both ticks check that those exist. The
 * destructor stops the timers and destroys the saving object before the facade.
 */
#include "shell/DataModule.h"

#include <QApplication>

#include "controllers/framework/CommandSet.h"
#include "controllers/framework/ReadOnlyCommands.h"
#include "mail/TMMailQueue.h"
#include "model/core/TMFacade.h"
#include "model/core/TMProduct.h"
#include "model/core/TMSystemServices.h"
#include "model/tasks/ITMTaskManager.h"
#include "platform/AutoRun.h"
#include "platform/FileAssociation.h"
#include "platform/QtClipboard.h"
#include "platform/QtLocale.h"
#include "platform/TMPasswordStore.h"
#include "platform/TMQtPoster.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/DatabaseSaving.h"
#include "shell/DatabaseStartup.h"
#include "shell/SMTPSettingsFromOptions.h"

namespace orlo {
namespace {
constexpr int MinuteMs = 60000;
} // namespace

Tdm::Tdm(TApplicationPaths paths, ITMUserPrompt& prompt, QObject* parent)
    : QObject(parent), paths_(std::move(paths)), prompt_(prompt), commands_(new TCommandSet(this))
{
    // The status lambda checks ShowStatus on each call because that callback may be set only after
    // construction.
    mailQueue_ = std::make_unique<TTMMailQueue>(
        prompt_,
        [this](const std::string& text) {
            if (ShowStatus)
                ShowStatus(QString::fromStdString(text));
        },
        MakeQtPoster(this));

    // The folders exist before LoadSettings reads files inside them.
    paths_.CreateFolders();
    options_ = std::make_unique<TTMApplicationPropManager>();
    options_->SettingsFileName = paths_.SettingsFile;
    options_->HotKeyFileName = paths_.HotKeyFile;
    options_->DataFolder = paths_.DataFolder;
    options_->LoadSettings();
    // This runs before the SMTP callbacks are registered, so the ApplySMTPOptions call below
    // already sees the stored password.
    LoadSMTPPassword();

    options_->SetGeneralChanged([this](TTMApplicationPropManager&) { ApplyGeneralOptions(); });
    options_->SetViewChanged([this](TTMApplicationPropManager&) {
        if (ApplyViewOptions)
            ApplyViewOptions();
    });
    options_->SetSMTPChanged([this](TTMApplicationPropManager&) { ApplySMTPOptions(); });
    ApplyGeneralOptions();
    ApplySMTPOptions();

    connect(&reminderTimer_, &QTimer::timeout, this, &Tdm::ReminderTick);
    connect(&autoSaveTimer_, &QTimer::timeout, this, &Tdm::AutoSaveTick);
}

Tdm::~Tdm()
{
    autoSaveTimer_.stop();
    reminderTimer_.stop();
    // TDatabaseSaving holds a reference to the facade and detaches from it in its destructor, so
    // it must go before facade_.
    saving_.reset(); // a running compaction ends first
    if (facade_)
        facade_->CloseStream(); // no further save
    facade_.reset();
    mailQueue_.reset();
}

void Tdm::LoadSMTPPassword()
{
    passwordStore_ = MakeSystemPasswordStore();
    const std::string key = TTMPasswordStore::SMTPPasswordKey;
    if (passwordStore_->AdoptLegacyPassword(key, options_->TakeLegacyPassword()))
        options_->SaveSettings(); // the legacy key leaves the settings file
    options_->SetSMTPPassword(passwordStore_->Load(key));
}

void Tdm::ApplyGeneralOptions()
{
    TAutoRun::Set({ProductName, QApplication::applicationFilePath(), QString::fromStdString(paths_.Root),
                   paths_.RootFromEnvironment},
                  options_->GetAutoRun());
    TFileAssociation::Set({ProductName, QApplication::applicationFilePath(), QString::fromStdString(paths_.Root),
                           paths_.RootFromEnvironment},
                          options_->GetAssociateFiles());
    autoSaveTimer_.stop();
    // A setting below one minute is raised to one: 0 gives 60000 ms, and 5 gives 300000 ms.
    autoSaveTimer_.setInterval(std::max(1, options_->GetAutoSaveMin()) * MinuteMs);
    autoSaveTimer_.start();
    // The constructor calls this before StartUp has created a facade, so StartUp sets the undo
    // limit itself.
    if (facade_)
        facade_->SetHistoryLimit(static_cast<std::size_t>(std::max(0, options_->GetUndoLimit())));
    if (ApplyLookAndFeel)
        ApplyLookAndFeel();
}

void Tdm::ApplySMTPOptions()
{
    mailQueue_->SetSettings(SMTPSettingsFromOptions(*options_));
}

bool Tdm::StartUp()
{
    reminderTimer_.start(MinuteMs);
    clock_ = std::make_unique<TTMSystemClock>();
    locale_ = std::make_unique<TQtLocale>();
    debug_ = std::make_unique<TTMNullDebugSink>();
    clipboard_ = std::make_unique<TQtClipboard>();
    facade_ = std::make_unique<TTMFacade>(TTMServices{*clock_, prompt_, *locale_, *debug_, *clipboard_});
    // Opening is refused when no AskPassword is set or when it returns false.
    facade_->SetPasswordQuery([this](bool& refuse) { refuse = !(AskPassword && AskPassword(facade_->GetPassword())); });
    facade_->SetHistoryLimit(static_cast<std::size_t>(std::max(0, options_->GetUndoLimit())));
    saving_ = std::make_unique<TDatabaseSaving>(*facade_, prompt_, this);
    saving_->ShowStatus = [this](const QString& text) {
        if (ShowStatus)
            ShowStatus(text);
    };
    // The guard's test is false while no facade exists.
    GuardChangingCommands(*commands_, [this] { return facade_ && facade_->IsReadOnly(); });
    return OpenDatabase(*facade_, *options_, paths_.DatabaseFile);
}

void Tdm::ReminderTick()
{
    try {
        // IsOpen is false when OpenDatabase failed, so no reminders are checked on a database that
        // is not open.
        if (facade_ && facade_->IsOpen())
            facade_->GetTaskManager().CheckReminders(clock_->Now());
    } catch (...) {
        // A failing reminder check must not stop the next one.
    }
}

void Tdm::AutoSaveTick()
{
    // The auto-save timer already runs from the constructor, before StartUp creates saving_.
    if (saving_)
        saving_->AutoSaveTick();
}

bool Tdm::SaveDatabase()
{
    return saving_ && saving_->SaveEdits();
}

bool Tdm::SaveDatabaseFile()
{
    return saving_ && saving_->SaveWholeFile();
}

} // namespace orlo
