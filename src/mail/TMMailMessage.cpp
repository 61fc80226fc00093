/*
 * Turns a queued e-mail into its envelope addresses, header lines and CR LF body. BuildMail checks
 * the sender and the recipients and throws EMailError with a text for the user on the first fault;
 * otherwise it fills in the headers and the body. JoinBodyLines builds the body, and
 * IsSevenBitBody tells whether it can go as 7-bit.
 */
#include "mail/TMMailMessage.h"

#include "mail/TMMailError.h"
#include "mail/TMMailHeaders.h"
#include "mail/TMMailRecipients.h"

#include <cstdint>

namespace orlo {

namespace {

// The line length limit of Internet messages, not counting CR LF.
constexpr std::size_t MaxLineLength = 998;

// `what` begins the error text, giving for example "The subject contains a line break or NUL
// character."
void RefuseLineBreaks(const std::string& value, const char* what)
{
    if (HasLineBreakOrNul(value))
        throw EMailError(std::string(what) + " contains a line break or NUL character.");
}

} // namespace

std::vector<std::string> SplitRecipients(const std::string& recipients)
{
    std::vector<std::string> addresses;
    for (const TMailRecipient& recipient : ParseRecipients(recipients))
        addresses.push_back(recipient.Address);
    return addresses;
}

std::string JoinBodyLines(const std::vector<std::string>& lines)
{
    std::string body;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            body += "\r\n";
        const std::string& line = lines[n];
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A bare CR, a bare LF and a CR LF inside a line each become one CR LF, so "a\rb" and
            // "a\r\nb" both give "a", CR LF, "b".
            if (line[i] == '\r') {
                body += "\r\n";
                if (i + 1 < line.size() && line[i + 1] == '\n')
                    ++i;
            } else if (line[i] == '\n') {
                body += "\r\n";
            } else {
                body += line[i];
            }
        }
    }
    return body;
}

bool IsSevenBitBody(const std::string& body)
{
    std::size_t lineLength = 0;
    for (char c : body) {
        const auto b = std::uint8_t(c);
        // A NUL or any byte above 0x7F rules out 7-bit.
        if (b == 0 || b > 0x7F)
            return false;
        // A CR does not count toward the line length, so a line of 999 other characters fails.
        if (c == '\n')
            lineLength = 0;
        else if (c != '\r' && ++lineLength > MaxLineLength)
            return false;
    }
    return true;
}

TTMBuiltMail BuildMail(const TEMailMsgInfo& message, const std::string& senderName, const std::string& senderEMail,
                       std::time_t date)
{
    // The line break checks run first, before any address is parsed.
    RefuseLineBreaks(senderName, "The sender name");
    RefuseLineBreaks(senderEMail, "The sender e-mail address");
    RefuseLineBreaks(message.Subject, "The subject");
    RefuseLineBreaks(message.Recipients, "The recipient list");

    CheckMailAddress(senderEMail, "The sender e-mail address");
    const std::vector<TMailRecipient> recipients = ParseRecipients(message.Recipients);
    // A list that parses to no addresses, such as an empty string, is refused.
    if (recipients.empty())
        throw EMailError("The message has no recipient address.");
    TTMBuiltMail mail;
    mail.EnvelopeFrom = senderEMail;
    for (const TMailRecipient& recipient : recipients) {
        CheckMailAddress(recipient.Address, "The recipient address");
        mail.EnvelopeTo.push_back(recipient.Address);
    }

    const std::string sender = FormatMailbox(senderName, senderEMail);
    // Reply-To repeats the From mailbox.
    mail.Headers = {
        "Date: " + FormatMailDate(date),
        "From: " + sender,
        "Reply-To: " + sender,
        "To: " + FormatRecipientsField(recipients, 2),
        "Subject: " + EncodeHeaderText(message.Subject),
    };
    mail.Body = JoinBodyLines(message.Lines);
    mail.BodyIs7Bit = IsSevenBitBody(mail.Body);
    return mail;
}

} // namespace orlo
