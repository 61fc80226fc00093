#pragma once

#include <ctime>
#include <string>

// Header field values of an Internet message (RFC 5322 / RFC 2047).

namespace orlo {

// True when `text` holds a CR, an LF or a NUL: such a value could end its header field and
// start another one, so it is refused instead of being sent.
bool HasLineBreakOrNul(const std::string& text);

// `text` as it may stand in an unstructured header field: unchanged when it is short printable
// ASCII, otherwise as UTF-8 "encoded words" folded onto continuation lines.
std::string EncodeHeaderText(const std::string& text);

// "Name <address>" with the display name quoted or encoded as needed; the bare address when
// the name is empty.
std::string FormatMailbox(const std::string& name, const std::string& address);

// The "Date" field value of `moment` in local time, e.g. "Tue, 01 Jul 2025 10:00:00 +0200".
// English names whatever the process locale, as the format requires.
std::string FormatMailDate(std::time_t moment);

} // namespace orlo
