// Writes pictures of the options dialog's five pages for the user guide, with sample values and
// an SMTP server on "Login" (so the note under "Authentication:" shows). Run on a real screen
// (or Xvfb) for the platform's look:
//   orlotask_options_screenshots OUT_FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>

#include <memory>

#include "TestDoubles.h"
#include "forms/options/FrmOptions.h"
#include "model/core/TMFacade.h"
#include "model/core/TMSystemServices.h"
#include "platform/TMPasswordStore.h"
#include "settings/TMApplicationPropManager.h"

namespace {

// A keyring that works, as on a usual desktop: the page then shows no note about it.
class TPictureKeyring final : public orlo::ITMKeyring {
public:
    orlo::TKeyringResult Read(const std::string&) override { return {orlo::TKeyringStatus::NotFound, {}, {}}; }
    orlo::TKeyringResult Write(const std::string&, const std::string&) override
    {
        return {orlo::TKeyringStatus::Ok, {}, {}};
    }
    orlo::TKeyringResult Remove(const std::string&) override { return {orlo::TKeyringStatus::Ok, {}, {}}; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    orlo::TTMNullDebugSink sink;
    orlo::TTMUnattendedPrompt prompt(sink, false);
    orlo::TTMApplicationPropManager options;
    options.SetSMTPHost("mail.example.org");
    options.SetSMTPPort(587);
    options.SetSMTPUser("ann");
    options.SetSMTPPassword("password");
    options.SetSMTPSenderName("Ann Example");
    options.SetSMTPSenderEMail("ann@example.org");
    options.SetHotKeys(orlo::THotKeyList::Defaults());
    orlo::TTMPasswordStore store(std::make_unique<TPictureKeyring>());
    // An open database, so that the password controls show as they usually do.
    orlo::TTMSystemClock clock;
    orlo::TTMIsoLocale locale;
    orlo::TTMMemoryClipboard clipboard;
    orlo::TTMFacade facade(orlo::TTMServices{clock, prompt, locale, sink, clipboard});
    facade.SetStream(std::make_unique<orlo::test::TMemoryStore>());
    orlo::TFrmOptions dialog({.Options = options, .Prompt = prompt, .Facade = &facade, .PasswordStore = &store});
    dialog.resize(560, 440);
    dialog.show();
    static constexpr const char* Names[] = {"options-general.png", "options-appearance.png", "options-tasks-list.png",
                                            "options-smtp.png", "options-hotkeys.png"};
    for (int page = 0; page < dialog.Pages()->count(); ++page) {
        dialog.Pages()->setCurrentIndex(page);
        QApplication::processEvents();
        dialog.grab().save(out.filePath(QLatin1String(Names[page])));
    }
    return 0;
}
