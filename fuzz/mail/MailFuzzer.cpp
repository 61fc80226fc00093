// Builds a reminder message from arbitrary texts (subject, recipients, sender name and body,
// separated by the byte 0x1F): the message is either refused with EMailError or every header
// line is 7-bit ASCII of at most 998 characters whose only line breaks are folds, so no text
// can start a header of its own; the "To" field names exactly the envelope's recipients, and
// the body holds no bare CR or LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mail/TMMailError.h"
#include "mail/TMMailMessage.h"
#include "mail/TMMailRecipients.h"

namespace {

std::vector<std::string> Fields(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1F && fields.size() < 4)
            fields.emplace_back();
        else
            fields.back() += char(data[i]);
    }
    fields.resize(4);
    return fields;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\x1E')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

// 7-bit, folded only with CR LF + blank, no line beyond 998 characters.
bool IsSafeHeader(const std::string& header)
{
    std::size_t line = 0;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto b = std::uint8_t(header[i]);
        if (b == '\r') {
            if (i + 2 >= header.size() || header[i + 1] != '\n' || (header[i + 2] != ' ' && header[i + 2] != '\t'))
                return false;
            ++i;
            line = 0;
            continue;
        }
        if (b == '\n' || b == 0 || b > 0x7E || (b < 0x20 && b != '\t'))
            return false;
        if (++line > 998)
            return false;
    }
    return true;
}

std::string Unfold(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

bool HasBareBreak(const std::string& body)
{
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\r' && (i + 1 >= body.size() || body[i + 1] != '\n'))
            return true;
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r'))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orlo;
    const std::vector<std::string> fields = Fields(data, size);
    const TEMailMsgInfo message{fields[0], Lines(fields[3]), fields[1]};
    TTMBuiltMail mail;
    try {
        mail = BuildMail(message, fields[2], "reminder@example.org", 0);
    } catch (const EMailError&) {
        return 0;
    }
    static const std::vector<std::string> Names = {"Date: ", "From: ", "Reply-To: ", "To: ", "Subject: "};
    if (mail.Headers.size() != Names.size())
        __builtin_trap();
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (mail.Headers[i].rfind(Names[i], 0) != 0 || !IsSafeHeader(mail.Headers[i]))
            __builtin_trap();
    }
    std::vector<std::string> listed;
    for (const TMailRecipient& recipient : ParseRecipients(Unfold(mail.Headers[3].substr(4))))
        listed.push_back(recipient.Address);
    if (listed != mail.EnvelopeTo || mail.EnvelopeTo.empty())
        __builtin_trap();
    if (HasBareBreak(mail.Body) || (mail.BodyIs7Bit && !IsSevenBitBody(mail.Body)))
        __builtin_trap();
    return 0;
}
