/*
 * Splits RTF source into tokens on demand. Each next() call skips source line breaks and NUL
 * characters and returns one brace, control word or symbol, escaped byte, \binN data or text run.
 * It returns a default End token once the source is used up. readControl handles everything after
 * a backslash and advances pos_ past what it reads; when it returns nothing, next() carries on
 * from the new position.
 */
#include "richtext/RtfTokenizer.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace orlo {
namespace {

// Longer control word names are cut to this many letters in the token, though all their letters
// are still consumed.
constexpr qsizetype kMaxWordLength = 32;

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool IsAsciiDigit(QChar c)
{
    const char16_t u = c.unicode();
    return u >= '0' && u <= '9';
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next()
{
    const qsizetype size = source_.size();
    while (pos_ < size) {
        const char16_t c = source_[pos_].unicode();
        if (c == '{') {
            ++pos_;
            return {RtfToken::Kind::GroupOpen, {}, false, 0, {}};
        }
        if (c == '}') {
            ++pos_;
            return {RtfToken::Kind::GroupClose, {}, false, 0, {}};
        }
        if (c == '\\') {
            if (std::optional<RtfToken> token = readControl())
                return *token;
            continue;
        }
        if (c == '\r' || c == '\n' || c == 0) {
            ++pos_; // line breaks in the source are not text
            continue;
        }
        const qsizetype start = pos_;
        // A text run stops at every character that next() handles itself, so runs never contain
        // braces, backslashes, line breaks or NUL.
        while (pos_ < size) {
            const char16_t t = source_[pos_].unicode();
            if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n' || t == 0)
                break;
            ++pos_;
        }
        return {RtfToken::Kind::Text, source_.sliced(start, pos_ - start), false, 0, {}};
    }
    return {};
}

std::optional<RtfToken> RtfTokenizer::readControl()
{
    const qsizetype size = source_.size();
    ++pos_; // the backslash
    // A backslash at the very end yields End, which ends parsing.
    if (pos_ >= size)
        return RtfToken{};
    const QChar first = source_[pos_];
    if (!IsAsciiLetter(first)) {
        ++pos_;
        if (first == u'\'') {
            // \'hh; a truncated or malformed escape is dropped with what it consumed.
            int value = 0;
            int digits = 0;
            while (digits < 2 && pos_ < size && HexValue(source_[pos_]) >= 0) {
                value = value * 16 + HexValue(source_[pos_]);
                ++pos_;
                ++digits;
            }
            // With fewer than two hex digits, the escape and the digits read so far are dropped:
            // in \'4z, '\'4' is consumed and 'z' stays as text.
            if (digits < 2)
                return std::nullopt;
            return RtfToken{RtfToken::Kind::Byte, {}, false, value, {}};
        }
        if (first == u'\r' || first == u'\n')
            return RtfToken{RtfToken::Kind::Word, u"par", false, 0, {}}; // before a line break: \par
        return RtfToken{RtfToken::Kind::Symbol, {}, false, 0, first};
    }

    const qsizetype start = pos_;
    while (pos_ < size && IsAsciiLetter(source_[pos_]))
        ++pos_;
    const QStringView name = source_.sliced(start, std::min(pos_ - start, kMaxWordLength));

    RtfToken token{RtfToken::Kind::Word, name, false, 0, {}};
    bool negative = false;
    // A minus counts only when a digit follows, so in '\li-x' the '-' stays in the source as text.
    if (pos_ + 1 < size && source_[pos_] == u'-' && IsAsciiDigit(source_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < size && IsAsciiDigit(source_[pos_])) {
        long long value = 0;
        while (pos_ < size && IsAsciiDigit(source_[pos_])) {
            value = std::min<long long>(value * 10 + (source_[pos_].unicode() - '0'), 1LL << 32);
            ++pos_;
        }
        if (negative)
            value = -value;
        token.hasParam = true;
        token.param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }
    // Only one space is the delimiter; a second space is text.
    if (pos_ < size && source_[pos_] == u' ')
        ++pos_; // the delimiting space belongs to the control word

    if (name == u"bin") {
        // Binary data follows; a count past the end of the source takes what is there.
        const qsizetype count = std::clamp<qsizetype>(token.param, 0, size - pos_);
        const qsizetype dataStart = pos_;
        pos_ += count;
        return RtfToken{RtfToken::Kind::Binary, source_.sliced(dataStart, count), false, 0, {}};
    }
    return token;
}

} // namespace orlo
