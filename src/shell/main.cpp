// The program's entry: one instance per application root, the data module, the main window
// and the run loop; an orderly shutdown also on SIGTERM, SIGINT and the end of the session.

#include <QApplication>
#include <QSessionManager>

#include "forms/FrmMain.h"
#include "forms/FrmPasswordCheck.h"
#include "forms/QtUserPrompt.h"
#include "model/core/TMProduct.h"
#include "platform/ShutdownSignals.h"
#include "platform/SingleInstance.h"
#include "settings/TMApplicationPropManager.h"
#include "shell/DataModule.h"

int main(int argc, char** argv)
{
    using namespace orlo;
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductName);
    // Installed first: a signal that arrives during start-up is handled once the loop runs.
    TShutdownSignals shutdownSignals;

    const TApplicationPaths paths = TApplicationPaths::Resolve(QApplication::applicationFilePath().toStdString());
    TSingleInstance instance(QString::fromStdString(paths.Root));
    if (instance.AskRunningInstance())
        return 0;   // the running instance comes to the front
    instance.Listen();

    TQtUserPrompt prompt;
    Tdm dm(paths, prompt);
    dm.AskPassword = [&prompt](const std::string& expected) { return TFrmPasswordCheck::AskPassword(expected, prompt); };
    if (!dm.StartUp())
        return 1;

    TFrmMain window(dm.Facade(), dm.Options());
    window.SaveDatabase = [&dm] { return dm.SaveDatabase(); };
    dm.IsMainWindowActive = [&window] { return window.isActiveWindow(); };
    dm.ShowStatus = [&window](const QString& text) { window.ShowStatus(text); };
    dm.ApplyViewOptions = [&window] { window.ApplyViewOptions(); };
    instance.OnActivationRequested = [&window] { window.BringToFront(); };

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
