// The program's entry: one instance per application root, the data module, the main window
// and the run loop; an orderly shutdown also on SIGTERM, SIGINT and the end of the session.

#include <QApplication>
#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

#include <filesystem>
#include <iostream>

#include "forms/FrmMain.h"
#include "forms/FrmPasswordCheck.h"
#include "forms/QtUserPrompt.h"
#include "model/core/TMProduct.h"
#include "platform/ShutdownSignals.h"
#include "platform/SingleInstance.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/CommandLine.h"
#include "shell/DataModule.h"

namespace {

std::vector<std::string> Arguments(const QStringList& arguments)
{
    std::vector<std::string> result;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        result.push_back(arguments[i].toStdString());
    return result;
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace orlo;
    // --help, --version and --paths are answered before Qt starts: they need no display.
    if (const TCommandLine early = TCommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
        early.Action != TCommandLine::TAction::Run && early.Action != TCommandLine::TAction::Error)
        return PrintAndEnd(early, std::cout);

    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductName);
    QApplication::setApplicationVersion(ORLOTASK_VERSION);
    QGuiApplication::setDesktopFileName(ORLOTASK_APP_ID);   // the desktop entry: window icon and grouping
    // Installed first: a signal that arrives during start-up is handled once the loop runs.
    TShutdownSignals shutdownSignals;

    // Parsed again without the options Qt took for itself (-platform, -style, ...).
    const TCommandLine commandLine = TCommandLine::Parse(Arguments(QApplication::arguments()));
    if (commandLine.Action == TCommandLine::TAction::Error) {
        std::cerr << "orlotask: " << commandLine.Error << "\nTry 'orlotask --help'.\n";
        return CommandLineUsageExit;
    }

    TApplicationPaths paths = TApplicationPaths::Resolve(QApplication::applicationFilePath().toStdString());
    const QString databaseArgument =
        commandLine.DatabaseFile.empty() ? QString() : QFileInfo(QString::fromStdString(commandLine.DatabaseFile)).absoluteFilePath();
    TSingleInstance instance(QString::fromStdString(paths.Root));
    if (instance.AskRunningInstance(databaseArgument))
        return 0;   // the running instance comes to the front
    instance.Listen();

    TQtUserPrompt prompt;
    if (!databaseArgument.isEmpty()) {
        // Opened from a file manager or a terminal: an existing database only, never a new one
        // made from a mistyped name.
        if (!QFileInfo(databaseArgument).isFile()) {
            prompt.Error("The database file '" + databaseArgument.toStdString() + "' does not exist.");
            return 1;
        }
        paths.DatabaseFile = databaseArgument.toStdString();
    }
    Tdm dm(paths, prompt);
    dm.AskPassword = [&prompt](const std::string& expected) { return TFrmPasswordCheck::AskPassword(expected, prompt); };
    if (!dm.StartUp())
        return 1;

    const TApplicationPaths& places = dm.Paths();
    TFrmMain window(dm.Facade(), dm.Options(), dm.Commands(),
                    TMainWindowFiles{{(std::filesystem::path(places.SettingsFolder) / "TFrmMain.dsk").string(),
                                      places.ToolbarFile, places.DockFile, places.VersionFile},
                                     places.HelpFolder, places.TipsFile});
    window.SaveDatabase = [&dm] { return dm.SaveDatabase(); };
    dm.IsMainWindowActive = [&window] { return window.isActiveWindow(); };
    dm.ShowStatus = [&window](const QString& text) { window.ShowStatus(text); };
    dm.ApplyViewOptions = [&window] { window.ApplyViewOptions(); };
    instance.OnActivationRequested = [&window] { window.BringToFront(); };
    instance.OnOpenRequested = [&window, &prompt, &dm](const QString& file) {
        if (SameFile(file.toStdString(), dm.Paths().DatabaseFile))
            return;
        // This instance keeps its database; told after the request is done with.
        QTimer::singleShot(0, &window, [&prompt, &dm, file] {
            prompt.Information("Orlotask is already running with the database '" + dm.Paths().DatabaseFile +
                               "'.\nClose it to open '" + file.toStdString() + "'.");
        });
    };

    QObject::connect(&shutdownSignals, &TShutdownSignals::shutdownRequested, &window, [&window](int) { window.close(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&dm](QSessionManager&) {
        dm.SaveDatabase();
        dm.Options().SaveSettings();
    });

    if (dm.Options().GetMinimizeOnStartUp())
        window.showMinimized();
    else
        window.show();
    return app.exec();
}
