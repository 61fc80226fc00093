// The program's entry: one instance per application root, the data module, the main window
// and the run loop; an orderly shutdown also on SIGTERM, SIGINT and the end of the session.

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>

#include <filesystem>
#include <iostream>

#include "forms/mainwindow/FrmMain.h"
#include "forms/options/FrmPasswordCheck.h"
#include "forms/taskeditor/FrmTask.h"
#include "forms/desktop/GlobalHotKeyWiring.h"
#include "forms/reminders/Reminders.h"
#include "controllers/taskview/TMTaskViewController.h"
#include "mail/TMMailQueue.h"
#include "model/core/TMFacade.h"
#include "forms/desktop/LookAndFeel.h"
#include "forms/desktop/TrayController.h"
#include "controllers/framework/QtUserPrompt.h"
#include "model/core/TMProduct.h"
#include "platform/ShutdownSignals.h"
#include "platform/SingleInstance.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/CommandLine.h"
#include "shell/DataModule.h"
#include "shell/DatabaseSaving.h"
#include "controllers/framework/CommandSet.h"
#include "shell/OptionsDialogSetup.h"
#include "shell/OrderlyShutdown.h"
#include "shell/ShutdownSave.h"
#include "shell/ShutdownSaveQuestions.h"
#include "widgets/dialogs/FrmBase.h"

namespace {

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace orlo;
    // Answered before Qt starts: printing and a wrong command line need no display.
    const TCommandLine commandLine = TCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.Action == TCommandLine::TAction::Error) {
        std::cerr << "orlotask: " << commandLine.Error << "\nTry 'orlotask --help'.\n";
        return CommandLineUsageExit;
    }
    if (commandLine.Action != TCommandLine::TAction::Run)
        return PrintAndEnd(commandLine, std::cout);

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductName);
    QApplication::setApplicationVersion(ORLOTASK_VERSION);
    QGuiApplication::setDesktopFileName(ORLOTASK_APP_ID); // the desktop entry: window icon and grouping
    // Installed first: a signal that arrives during start-up is handled once the loop runs.
    TShutdownSignals shutdownSignals;
    TOrderlyShutdown orderlyShutdown(shutdownSignals);

    TApplicationPaths paths = TApplicationPaths::Resolve(QApplication::applicationFilePath().toStdString());
    const QString databaseArgument =
        commandLine.DatabaseFile.empty()
            ? QString()
            : QFileInfo(QString::fromStdString(commandLine.DatabaseFile)).absoluteFilePath();
    TQtUserPrompt prompt;
    // Opened from a file manager or a terminal: an existing database only, never a new one
    // made from a mistyped name.
    if (!databaseArgument.isEmpty() && !QFileInfo(databaseArgument).isFile()) {
        prompt.Error("The database file '" + databaseArgument.toStdString() + "' does not exist.");
        return 1;
    }
    TSingleInstance instance(QString::fromStdString(paths.Root));
    if (instance.AskRunningInstance(databaseArgument))
        return 0; // the running instance comes to the front
    instance.Listen();
    if (!databaseArgument.isEmpty())
        paths.DatabaseFile = databaseArgument.toStdString();
    Tdm dm(paths, prompt);
    // The first call remembers the platform's own look, before anything changes it.
    const auto applyLookAndFeel = [&app, &dm] {
        ApplyLookAndFeel(app, dm.Options().GetLookAndFeel(), dm.Options().GetNativeStyle());
    };
    applyLookAndFeel();
    dm.ApplyLookAndFeel = applyLookAndFeel;
    dm.AskPassword = [&prompt](const std::string& expected) {
        return TFrmPasswordCheck::AskPassword(expected, prompt);
    };
    if (!dm.StartUp())
        return 1;

    const TApplicationPaths& places = dm.Paths();
    TFrmBase::SetSettingsFolder(QString::fromStdString(places.SettingsFolder)); // every dialog's placement file
    TFrmTask::SetDefaultSoundFolder(QString::fromStdString(places.SoundFolder));
    TFrmMain window(dm.Facade(), dm.Options(), dm.Commands(),
                    TMainWindowFiles{{(std::filesystem::path(places.SettingsFolder) / "TFrmMain.dsk").string(),
                                      places.ToolbarFile, places.DockFile, places.VersionFile, places.StoreFile},
                                     places.HelpFolder,
                                     places.TipsFile});
    TShutdownSaveQuestions shutdownQuestions(&window);
    window.SaveAtShutdown = [&dm, &orderlyShutdown, &shutdownQuestions] {
        dm.Saving().WaitForCompaction();
        TShutdownSave save{dm.Facade(), dm.Paths().SettingsFolder, std::cerr,
                           [&orderlyShutdown] { return orderlyShutdown.SignalDriven(); }};
        return save.Run(orderlyShutdown.SignalDriven() ? nullptr : &shutdownQuestions);
    };
    dm.ShowStatus = [&window](const QString& text) { window.ShowStatus(text); };
    dm.ApplyViewOptions = [&window] { window.ApplyViewOptions(); };
    instance.OnActivationRequested = [&window] { window.BringToFront(); };
    instance.OnOpenRequested = [&window, &dm](const QString& file) {
        if (SameFile(file.toStdString(), dm.Paths().DatabaseFile))
            return;
        // This instance keeps its database and says so, without a modal loop: a shutdown
        // request must not wait for the user to close the box.
        auto* box = new QMessageBox(QMessageBox::Information, ProductName,
                                    "Orlotask is already running with the database '" +
                                        QString::fromStdString(dm.Paths().DatabaseFile) + "'.\nClose it to open '" +
                                        file + "'.",
                                    QMessageBox::Ok, &window);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->show();
    };

    TReminderSetup reminders{
        .Kernel = dm.Facade(),
        .QueueMail = [&dm](const std::string& to, const std::string& subject,
                           const std::vector<std::string>& lines) { dm.MailQueue().QueueMail(to, subject, lines); },
        .SendQueuedMail = [&dm] { dm.MailQueue().SendQueuedMail(); },
        .ShowNotifications = [&dm] { return dm.Options().GetShowNotifications(); },
        .EditTask =
            [&window](ITMTask* task) {
                if (window.TaskView().OnEditTask)
                    window.TaskView().OnEditTask(task);
            },
        .OfferNoteSave =
            [&window] {
                if (window.TaskView().OfferNoteSave)
                    window.TaskView().OfferNoteSave();
            },
        .PlaySound = {}};
    InstallReminders(window, std::move(reminders));
    InstallGlobalHotKeys(window, dm.Options());
    dm.Commands().Define(TCommand::Options, TCommandSet::TUpdate{}, [&dm, &window] {
        TFrmOptions::Execute(OptionsDialogSetup(dm, ReloadGlobalHotKeys, GlobalHotKeysSupported()), &window);
    });

    orderlyShutdown.SetCloseMainWindow([&window] { window.close(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&dm](QSessionManager&) {
        dm.SaveDatabase();
        dm.Options().SaveSettings();
    });

    // The window may live hidden in the tray: closing another window (the tips, say) must not
    // end the program, only the main window's shutdown does.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &TFrmMain::Closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.Tray().ShowAtStartUp();
    return app.exec();
}
