#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Splits RTF source into groups, control words, control symbols, escaped bytes and text.
// It never fails: whatever it cannot read as a control sequence it skips.

namespace orlo {

struct RtfToken {
    enum class Kind { End, GroupOpen, GroupClose, Word, Symbol, Byte, Text, Binary };
    Kind kind = Kind::End;
    // Word: its letters (at most 32); Text: a run without braces, backslashes or line breaks;
    // Binary: the data of \binN.
    QStringView text;
    bool hasParam = false;
    int param = 0; // Word: its number, clamped to the int range; Byte: its value
    QChar symbol; // Symbol: the character after the backslash
};

class RtfTokenizer {
public:
    explicit RtfTokenizer(QStringView source) : source_(source) {}

    RtfToken next();
    qsizetype position() const { return pos_; }

private:
    // Nothing for an escape too malformed to mean anything; it is skipped.
    std::optional<RtfToken> readControl();

    QStringView source_;
    qsizetype pos_ = 0;
};

} // namespace orlo
