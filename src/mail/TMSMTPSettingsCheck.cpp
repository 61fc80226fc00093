/*
 * Sends one test message through the same batch path as queued mail, to the settings' sender
 * address. It returns the pass text when no error comes back, otherwise all error messages joined
 * with single spaces.
 */
#include "mail/TMSMTPSettingsCheck.h"

#include "mail/TMMailBatch.h"

#include <ctime>

namespace orlo {

std::string RunSMTPTest(const TSMTPSettings& settings, const std::function<void(const std::string&)>& progress,
                        const std::atomic<bool>* cancel)
{
    const TEMailMsgInfo message{SMTPTestSubject, {SMTPTestBody}, settings.SenderEMail};
    const std::vector<std::string> errors = SendMailBatch(settings, {message}, progress, cancel, std::time(nullptr));
    if (errors.empty())
        return SMTPTestPassed;
    std::string text;
    for (const std::string& error : errors)
        text += (text.empty() ? "" : " ") + error;
    return text;
}

} // namespace orlo
