#pragma once

#include "mail/TEMailMsgInfo.h"

#include <ctime>
#include <string>
#include <vector>

namespace orlo {

// A queued message turned into what the SMTP client sends: the envelope and the message text.
struct TTMBuiltMail {
    std::string EnvelopeFrom;
    std::vector<std::string> EnvelopeTo; // every recipient, as blind copies
    std::vector<std::string> Headers; // complete fields "Name: value", long ones folded
    std::string Body; // the lines joined with CR LF
    bool BodyIs7Bit = true; // false: the body goes out quoted-printable
};

// Builds the message from the sender's name and address: "From" and one "Reply-To" with both,
// the recipients as blind copies and listed in a "To" field (names quoted or encoded, long lists
// folded), the subject encoded when it is not plain ASCII. Every header line is 7-bit ASCII.
// Throws EMailError, naming the field, when a header value holds a line break or NUL, when an
// address is not a plain ASCII address, or when no recipient is given.
TTMBuiltMail BuildMail(const TEMailMsgInfo& message, const std::string& senderName, const std::string& senderEMail,
                       std::time_t date);

// The addresses of a recipients text (ParseRecipients): split at commas outside quotes,
// trimmed, empty entries dropped, the address taken from between angle brackets when a name
// precedes it.
std::vector<std::string> SplitRecipients(const std::string& recipients);

// The body lines joined with CR LF; a CR, LF or CR LF inside a line also becomes CR LF, since
// a bare one is not allowed in a message.
std::string JoinBodyLines(const std::vector<std::string>& lines);

// True when the body may go out as "7bit": ASCII without NUL, no line beyond 998 characters.
bool IsSevenBitBody(const std::string& body);

} // namespace orlo
