/*
 * Builds each queued message into its SMTP form, then sends the built messages over one
 * connection. Failures are collected as error texts instead of being thrown to the caller.
 */
#include "mail/TMMailBatch.h"

#include "mail/TMMailError.h"
#include "mail/TMMailMessage.h"
#include "mail/TMSMTPConnection.h"

#include <algorithm>
#include <optional>

namespace orlo {

std::vector<std::string> SendMailBatch(const TSMTPSettings& settings, const std::vector<TEMailMsgInfo>& batch,
                                       const std::function<void(const std::string&)>& progress,
                                       const std::atomic<bool>* cancel, std::time_t date)
{
    std::vector<std::string> errors;
    // A repeated text is kept once, so ten messages failing the same way give a single entry.
    auto addError = [&errors](const std::string& message) {
        if (std::find(errors.begin(), errors.end(), message) == errors.end())
            errors.push_back(message);
    };

    // Built first, so that a batch of refused messages never opens a connection.
    std::vector<TTMBuiltMail> mails;
    // Iterating in reverse makes the last queued message go out first.
    for (auto message = batch.rbegin(); message != batch.rend(); ++message) {
        try {
            mails.push_back(BuildMail(*message, settings.SenderName, settings.SenderEMail, date));
        } catch (const EMailError& error) {
            addError(error.what());
        }
    }
    if (mails.empty())
        return errors;

    try {
        // The optional lets the connection close inside the try block, so an error while
        // disconnecting is also caught and reported.
        std::optional<TTMSMTPConnection> connection(std::in_place, settings, progress, cancel);
        for (std::size_t i = 0; i < mails.size(); ++i) {
            // Counts are 1-based: the second of three messages reports "Sending message 2 of 3".
            if (progress)
                progress("Sending message " + std::to_string(i + 1) + " of " + std::to_string(mails.size()));
            connection->Send(mails[i]);
        }
        if (progress)
            progress("Disconnecting");
        connection.reset();
        if (progress)
            progress("Disconnected");
    } catch (const EMailError& error) {
        addError(error.what());
    }
    return errors;
}

} // namespace orlo
