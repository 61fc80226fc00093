#include "forms/help/HelpCommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include "controllers/framework/CommandSet.h"
#include "forms/help/FrmAbout.h"
#include "forms/help/FrmTips.h"
#include "forms/help/ProductFacts.h"
#include "model/core/TMServices.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

namespace {

std::function<bool(const QUrl&)> Opener(const THelpSetup& setup)
{
    if (setup.OpenUrl)
        return setup.OpenUrl;
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void Tell(const THelpSetup& setup, const QString& text)
{
    if (setup.Prompt)
        setup.Prompt->Information(text.toStdString());
}

void OpenUserGuide(const THelpSetup& setup)
{
    const QString page = UserGuideFile(setup.HelpFolder);
    if (!QFileInfo(page).isFile()) {
        Tell(setup, QObject::tr("The user guide was not found:\n'%1'").arg(QDir::toNativeSeparators(page)));
        return;
    }
    if (!Opener(setup)(QUrl::fromLocalFile(page)))
        Tell(setup, QObject::tr("No web browser could open the user guide:\n'%1'").arg(QDir::toNativeSeparators(page)));
}

void OpenHomePage(const THelpSetup& setup)
{
    const QString address = ProgramFacts().HomePage;
    if (!Opener(setup)(QUrl(address)))
        Tell(setup, QObject::tr("No web browser could open the home page:\n'%1'").arg(address));
}

// Offers the tips at the first activation of the window it watches while the option is on,
// then removes itself.
class TTipsAtFirstActivation : public QObject {
public:
    TTipsAtFirstActivation(QWidget& window, THelpSetup setup)
        : QObject(&window), window_(window), setup_(std::move(setup))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Tips stay pending while the option is off, so that switching it on later offers them
        // at the next activation of this run.
        if (watched == &window_ && event->type() == QEvent::WindowActivate && setup_.Options &&
            setup_.Options->GetShowTipsAtStartup()) {
            window_.removeEventFilter(this);
            ShowTips(&window_, setup_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
    THelpSetup setup_;
};

} // namespace

QString UserGuideFile(const QString& helpFolder)
{
    return QDir(helpFolder).filePath(QStringLiteral("index.html"));
}

TFrmTips* ShowTips(QWidget* window, const THelpSetup& setup)
{
    // One tips window at a time: asking again brings the open one forward.
    static QPointer<TFrmTips> open;
    if (open) {
        open->raise();
        open->activateWindow();
        return open;
    }
    if (!setup.Options || !QFileInfo(setup.TipsFile).isFile())
        return nullptr;
    // A tips file without a tip (a fresh portable copy's) offers nothing to show.
    QStringList tips = TFrmTips::LoadTips(setup.TipsFile);
    if (tips.isEmpty())
        return nullptr;
    open = new TFrmTips(std::move(tips), *setup.Options, {}, window);
    open->show();
    return open;
}

void DefineHelpCommands(TCommandSet& commands, QWidget* window, THelpSetup setup)
{
    const auto always = [] { return true; };
    commands.Define(TCommand::Help, always, [setup] { OpenUserGuide(setup); });
    commands.Define(TCommand::WebPage, always, [setup] { OpenHomePage(setup); });
    commands.Define(TCommand::About, always, [setup, window] {
        QWidget* over = QApplication::activeWindow() ? QApplication::activeWindow() : window;
        TFrmAbout::ShowAbout(ProgramFacts(), Opener(setup), over);
    });
    commands.Define(TCommand::ShowTips, always, [setup, window] { ShowTips(window, setup); });
}

void ShowTipsAtFirstActivation(QWidget& window, THelpSetup setup)
{
    new TTipsAtFirstActivation(window, std::move(setup));
}

} // namespace orlo
