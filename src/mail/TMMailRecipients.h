#pragma once

#include <string>
#include <vector>

// The recipients text of a reminder ("Ann <ann@example.org>, bob@example.org") read as a list
// of mailboxes, and the "To" field written from it.

namespace orlo {

struct TMailRecipient {
    std::string Name; // the display name, without its quotes; may be empty
    std::string Address;
    friend bool operator==(const TMailRecipient&, const TMailRecipient&) = default;
};

// Splits at the commas that stand outside double quotes, so a quoted display name holding a
// comma stays whole ("\"Doe, John\" <john@example.org>"). An entry's address is what stands
// between its last angle brackets outside quotes, or the whole trimmed entry; the text before
// the brackets is the name, unquoted. Entries without an address are dropped.
std::vector<TMailRecipient> ParseRecipients(const std::string& recipients);

// Throws EMailError when an address could not be sent as it stands: longer than 254
// characters, or holding a byte outside printable ASCII, a blank, a quote or an angle bracket.
void CheckMailAddress(const std::string& address, const char* what);

// The value of the "To" field: every mailbox with its name quoted or encoded as needed,
// separated by ", " and folded onto continuation lines ("\r\n ") before a line would pass 78
// characters (counting the field's name `fieldNameLength` characters long).
std::string FormatRecipientsField(const std::vector<TMailRecipient>& recipients, std::size_t fieldNameLength);

} // namespace orlo
