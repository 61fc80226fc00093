#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace orlo {

class ITMUserPrompt;
class TCommandSet;
class TFrmTips;
class TTMApplicationPropManager;

// What the Help menu's commands need: where the user guide and the tips are, the options (for
// "Show tips at startup"), a prompt for the message when the guide is missing, and how a URL is
// opened (the desktop's browser or mail program unless a test replaces it).
struct THelpSetup {
    QString HelpFolder; // holds index.html, the user guide's first page
    QString TipsFile;
    TTMApplicationPropManager* Options = nullptr;
    ITMUserPrompt* Prompt = nullptr;
    std::function<bool(const QUrl&)> OpenUrl; // QDesktopServices::openUrl when empty
};

// The user guide's first page in `helpFolder`.
QString UserGuideFile(const QString& helpFolder);

// Defines the commands Help (the user guide in the default browser), Home page..., About and
// Tip of The Day, all always enabled. `window` is the parent of the About box and the tips
// window. The main window calls this once after it has created the command set:
//     DefineHelpCommands(commands, this, {HelpFolder, TipsFile, &options, &prompt, {}});
void DefineHelpCommands(TCommandSet& commands, QWidget* window, THelpSetup setup);

// Offers the tip of the day the first time `window` is activated, when "Show tips at startup"
// is on and the tips file exists. Call once, from the main window's constructor:
//     ShowTipsAtFirstActivation(*this, {HelpFolder, TipsFile, &options, &prompt, {}});
void ShowTipsAtFirstActivation(QWidget& window, THelpSetup setup);

// Shows the tips window over `window` (non-modal), or brings the open one to the front;
// nothing when the tips file does not exist. Returns the window shown, if any.
TFrmTips* ShowTips(QWidget* window, const THelpSetup& setup);

} // namespace orlo
