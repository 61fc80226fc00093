#pragma once

#include <QStringView>

#include <optional>

// The RTF control words the reader acts on, by what they mean to it. Every other word is
// ignored (or, after \*, skipped with its group).

namespace orlo {

enum class RtfWord {
    // header and tables
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCpg,
    Deff,
    Urtf,
    FontTable,
    ColorTable,
    Charset,
    Cpg,
    Red,
    Green,
    Blue,
    // destinations
    Bullets,
    Skip,
    // character formats
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Color,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    // paragraphs
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    Par,
    Line,
    Tab,
    Cell,
    // bullets and numbering
    BulletLevel,
    BodyLevel,
    ContinueLevel,
    Decimal,
    LowerAlpha,
    UpperAlpha,
    LowerRoman,
    UpperRoman,
    WordList,
    // characters
    Unicode,
    FallbackCount,
    EmDash,
    EnDash,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    EmSpace,
    EnSpace,
};

std::optional<RtfWord> FindRtfWord(QStringView name);

} // namespace orlo
