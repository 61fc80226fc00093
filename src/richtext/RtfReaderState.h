#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTextListFormat>

#include <map>
#include <optional>

// What the RTF reader tracks while it walks the groups of a document.

namespace orlo {

inline constexpr int kRtfDefaultHalfPoints = 24; // 12 pt, the RTF default

struct RtfCharProps {
    int font = -1; // font number; -1 = the document's default font
    int halfPoints = kRtfDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0; // colour table index; 0 = automatic
    int highlight = 0; // colour table index; 0 = none
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
    bool operator==(const RtfCharProps&) const = default;
};

enum class RtfAlignment { Left, Center, Right, Justify };

struct RtfParaProps {
    RtfAlignment alignment = RtfAlignment::Left;
    int leftTwips = 0;
    int rightTwips = 0;
    int firstLineTwips = 0;
    int spaceBeforeTwips = 0;
    int spaceAfterTwips = 0;
    QTextListFormat::Style list = QTextListFormat::ListStyleUndefined; // undefined = no list
    bool operator==(const RtfParaProps&) const = default;
};

enum class RtfDestination { Text, FontTable, ColorTable, Bullets, Skip };

struct RtfGroupState {
    RtfCharProps chars;
    RtfParaProps para;
    RtfDestination destination = RtfDestination::Text;
    int fallbackCount = 1; // \ucN: characters that stand in for each \uN
};

struct RtfFont {
    QString name;
    int charset = -1; // -1 = not given
    int codePage = 0; // 0 = the document's, -1 = a symbol font
};

struct RtfTables {
    std::map<int, RtfFont> fonts;
    QList<std::optional<QColor>> colors; // nullopt = automatic
    int defaultFont = 0;
    int defaultCodePage = 1252;

    const RtfFont* font(int number) const
    {
        auto found = fonts.find(number < 0 ? defaultFont : number);
        return found == fonts.end() ? nullptr : &found->second;
    }
    int codePageOf(const RtfCharProps& chars) const
    {
        const RtfFont* f = font(chars.font);
        return f && f->codePage != 0 ? f->codePage : defaultCodePage;
    }
    std::optional<QColor> color(int index) const
    {
        return index > 0 && index < colors.size() ? colors[index] : std::nullopt;
    }
};

} // namespace orlo
