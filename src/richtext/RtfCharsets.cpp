/*
 * Holds the toolbar's list of character set names and values. It also maps each \fcharset number
 * to the code page used to decode bytes in that font. Zero means the document's own code page
 * applies. Minus one marks a symbol font.
 */
#include "richtext/RtfCharsets.h"

namespace orlo {

const QList<RtfCharset>& RtfToolbarCharsets()
{
    // Built once on first use; callers get a reference to this single list.
    static const QList<RtfCharset> charsets = {
        {QStringLiteral("ANSI_CHARSET"), 0},          {QStringLiteral("DEFAULT_CHARSET"), 1},
        {QStringLiteral("SYMBOL_CHARSET"), 2},        {QStringLiteral("MAC_CHARSET"), 77},
        {QStringLiteral("SHIFTJIS_CHARSET"), 128},    {QStringLiteral("HANGEUL_CHARSET"), 129},
        {QStringLiteral("JOHAB_CHARSET"), 130},       {QStringLiteral("GB2312_CHARSET"), 134},
        {QStringLiteral("CHINESEBIG5_CHARSET"), 136}, {QStringLiteral("GREEK_CHARSET"), 161},
        {QStringLiteral("TURKISH_CHARSET"), 162},     {QStringLiteral("HEBREW_CHARSET"), 177},
        {QStringLiteral("ARABIC_CHARSET"), 178},      {QStringLiteral("BALTIC_CHARSET"), 186},
        {QStringLiteral("RUSSIAN_CHARSET"), 204},     {QStringLiteral("THAI_CHARSET"), 222},
        {QStringLiteral("EASTEUROPE_CHARSET"), 238},  {QStringLiteral("OEM_CHARSET"), 255},
    };
    return charsets;
}

int CodePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252; // ANSI_CHARSET is the Western set whatever the document's code page
    case 2:
        // Symbol-font bytes are not decoded through any code page.
        return -1;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258; // Vietnamese: not on the toolbar, but rich edit controls write it
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 255:
        return 437;
    default:
        // Covers DEFAULT_CHARSET (1), -1 and every number not listed. For example, charset 1 and
        // charset 999 both return 0, which tells the caller to use the document's \ansicpg.
        return 0;
    }
}

} // namespace orlo
