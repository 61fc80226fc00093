/*
 * Reads a reminder's recipients text into name and address pairs and writes them back as a folded
 * "To" value. ParseRecipients sends each comma-split entry through ParseEntry, whose name part
 * Unquote strips of quotes and escapes. CheckMailAddress tests one address on its own.
 * FormatRecipientsField takes each mailbox text from FormatMailbox and tracks the current line's
 * length to decide where to fold.
 */
#include "mail/TMMailRecipients.h"

#include "mail/TMMailError.h"
#include "mail/TMMailHeaders.h"

#include <cstdint>

namespace orlo {

namespace {

constexpr std::size_t MaxAddressLength = 254;
constexpr std::size_t FoldAt = 78;

// Only spaces and tabs count as blanks. An empty or all-blank text gives an empty string, which is
// how entries without an address end up dropped.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The entries of the text: split at commas outside quotes (a backslash inside quotes escapes
// the next character).
std::vector<std::string> SplitEntries(const std::string& text)
{
    std::vector<std::string> entries;
    std::string current;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The escaped character is copied along with its backslash, so an escaped quote does not
        // end the quoted part and Unquote can still remove the escape later.
        if (quoted && c == '\\' && i + 1 < text.size()) {
            current += c;
            current += text[++i];
            continue;
        }
        // The quote itself stays in the entry; only the toggle matters for splitting.
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted) {
            entries.push_back(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // The text after the last comma is always pushed. So "a,,b" gives three entries with an empty
    // middle one, and an empty text gives one empty entry; ParseRecipients drops these.
    entries.push_back(current);
    return entries;
}

// A display name without its quotes and escapes; text outside quotes is kept as it is.
std::string Unquote(const std::string& phrase)
{
    std::string name;
    bool quoted = false;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        const char c = phrase[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted && c == '\\' && i + 1 < phrase.size()) {
            name += phrase[++i];
            continue;
        }
        name += c;
    }
    return Trim(name);
}

TMailRecipient ParseEntry(const std::string& entry)
{
    // The last pair of angle brackets outside quotes holds the address.
    std::size_t open = std::string::npos;
    std::size_t close = std::string::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const char c = entry[i];
        // The escaped character is skipped unread. At the very end of the text, ++i only moves i
        // past the size, and the loop ends.
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '<') {
            // Each new '<' restarts the pair, so the last one wins. In "a <x> <y>", open ends at
            // index 6 and close at index 8, and the address is "y".
            open = i;
            close = std::string::npos;
        } else if (!quoted && c == '>' && open != std::string::npos && close == std::string::npos) {
            close = i;
        }
    }
    // Without a closed pair, the whole trimmed entry becomes the address and the name stays empty.
    // For example, "Ann <ann" yields the address "Ann <ann".
    if (open != std::string::npos && close != std::string::npos && open < close)
        return {Unquote(entry.substr(0, open)), Trim(entry.substr(open + 1, close - open - 1))};
    return {{}, Trim(entry)};
}

} // namespace

std::vector<TMailRecipient> ParseRecipients(const std::string& recipients)
{
    std::vector<TMailRecipient> result;
    for (const std::string& entry : SplitEntries(recipients)) {
        TMailRecipient recipient = ParseEntry(entry);
        if (!recipient.Address.empty())
            result.push_back(std::move(recipient));
    }
    return result;
}

void CheckMailAddress(const std::string& address, const char* what)
{
    // The unsigned byte cast makes non-ASCII bytes compare as 0x80 and above even where char is
    // signed. Bytes up to space, DEL and above, quotes and angle brackets all clear the flag.
    bool plain = address.size() <= MaxAddressLength;
    for (char c : address) {
        const auto b = std::uint8_t(c);
        if (b <= 0x20 || b >= 0x7F || c == '"' || c == '<' || c == '>')
            plain = false;
    }
    if (!plain)
        throw EMailError(std::string(what) + " '" + address + "' is not a valid e-mail address.");
}

std::string FormatRecipientsField(const std::vector<TMailRecipient>& recipients, std::size_t fieldNameLength)
{
    std::string field;
    // For a field name of length 2, this gives 4, the width of the name, colon and space.
    std::size_t lineLength = fieldNameLength + 2; // "To: "
    for (const TMailRecipient& recipient : recipients) {
        const std::string mailbox = FormatMailbox(recipient.Name, recipient.Address);
        // Only the mailbox's first line decides whether it still fits after the separator, since a
        // mailbox may hold its own CR LF breaks.
        const auto firstBreak = mailbox.find("\r\n");
        const std::size_t firstLine = firstBreak == std::string::npos ? mailbox.size() : firstBreak;
        if (!field.empty()) {
            // The first mailbox never folds. With lineLength 70 and a 10-character mailbox, 70 + 2
            // + 10 = 82 exceeds 78. So the comma ends the line, and the count restarts at 1 for
            // the leading space.
            if (lineLength + 2 + firstLine > FoldAt) {
                field += ",\r\n ";
                lineLength = 1;
            } else {
                field += ", ";
                lineLength += 2;
            }
        }
        field += mailbox;
        const auto lastBreak = mailbox.rfind("\r\n");
        // After a multi-line mailbox, the count becomes the length of its last line; the 2 skips
        // the CR LF.
        lineLength = lastBreak == std::string::npos ? lineLength + mailbox.size() : mailbox.size() - lastBreak - 2;
    }
    return field;
}

} // namespace orlo
