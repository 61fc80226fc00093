/*
 * Builds JSON text in one string as calls arrive, keeping a stack of open containers so that
 * BeforeValue can place commas. Each Begin call pushes and each End call pops, so Begin and End
 * calls must pair up, and every Key must be followed by exactly one value.
 */
#include "cli/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace orlo {

// std::to_chars with no format gives the shortest form that reads back exactly, so 0.1 becomes
// "0.1"; result.ptr marks where the text ends.
std::string ShortestDouble(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// After a key the value follows the colon with no comma. Otherwise a comma goes before every
// member but the first: for {"a":1,"b":2}, Key("a") finds no member yet, Int(1) only clears
// afterKey_, and Key("b") writes the comma. At top level nothing is added.
void TJsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasMember_.empty()) {
        if (hasMember_.back())
            out_ += ',';
        hasMember_.back() = true;
    }
}

void TJsonWriter::Quote(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out_ += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                out_ += "\\u00";
                out_ += Hex[byte >> 4];
                out_ += Hex[byte & 0x0F];
            } else {
                out_ += c;
            }
        }
    }
    out_ += '"';
}

TJsonWriter& TJsonWriter::BeginObject()
{
    BeforeValue();
    out_ += '{';
    hasMember_.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::EndObject()
{
    out_ += '}';
    hasMember_.pop_back();
    return *this;
}

TJsonWriter& TJsonWriter::BeginArray()
{
    BeforeValue();
    out_ += '[';
    hasMember_.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::EndArray()
{
    out_ += ']';
    hasMember_.pop_back();
    return *this;
}

TJsonWriter& TJsonWriter::Key(std::string_view key)
{
    BeforeValue();
    Quote(key);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view value)
{
    BeforeValue();
    Quote(value);
    return *this;
}

TJsonWriter& TJsonWriter::Int(std::int64_t value)
{
    BeforeValue();
    out_ += std::to_string(value);
    return *this;
}

TJsonWriter& TJsonWriter::Double(double value)
{
    BeforeValue();
    out_ += std::isfinite(value) ? ShortestDouble(value) : std::string("null");
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
    return *this;
}

TJsonWriter& TJsonWriter::Null()
{
    BeforeValue();
    out_ += "null";
    return *this;
}

} // namespace orlo
