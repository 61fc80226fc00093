/*
 * Maps RTF control word names to the meanings the reader acts on. Lookup is an exact,
 * case-sensitive match on the word's name. Several spellings can share one meaning: all the
 * underline variants become Underline, \sect, \page and \row each end a paragraph like \par, and
 * \cb is read as \highlight. Every destination whose content is not note text maps to Skip. A name
 * absent from the table yields no value, which the reader treats as a word to ignore.
 */
#include "richtext/RtfControlWords.h"

#include <string_view>
#include <unordered_map>

namespace orlo {
namespace {

const std::unordered_map<std::u16string_view, RtfWord>& Words() {
  // A function-local static, so the table is built once on first use, and C++ makes that
  // initialization thread-safe. The keys are views of string literals, so they stay valid for the
  // whole run.
  static const std::unordered_map<std::u16string_view, RtfWord> words = {
      {u"ansi", RtfWord::Ansi}, {u"mac", RtfWord::Mac}, {u"pc", RtfWord::Pc}, {u"pca", RtfWord::Pca},
      {u"ansicpg", RtfWord::AnsiCpg}, {u"deff", RtfWord::Deff}, {u"urtf", RtfWord::Urtf},
      {u"fonttbl", RtfWord::FontTable}, {u"colortbl", RtfWord::ColorTable},
      {u"fcharset", RtfWord::Charset}, {u"cpg", RtfWord::Cpg}, {u"red", RtfWord::Red},
      {u"green", RtfWord::Green}, {u"blue", RtfWord::Blue},
      {u"pn", RtfWord::Bullets},
      // Destinations whose content is not note text: fallbacks we replace (\pntext,
      // \listtext), document data, pictures and objects, field instructions.
      {u"pntext", RtfWord::Skip}, {u"listtext", RtfWord::Skip}, {u"pntxtb", RtfWord::Skip},
      {u"pntxta", RtfWord::Skip}, {u"stylesheet", RtfWord::Skip}, {u"info", RtfWord::Skip},
      {u"pict", RtfWord::Skip}, {u"object", RtfWord::Skip}, {u"fldinst", RtfWord::Skip},
      {u"header", RtfWord::Skip}, {u"headerl", RtfWord::Skip}, {u"headerr", RtfWord::Skip},
      {u"headerf", RtfWord::Skip}, {u"footer", RtfWord::Skip}, {u"footerl", RtfWord::Skip},
      {u"footerr", RtfWord::Skip}, {u"footerf", RtfWord::Skip}, {u"footnote", RtfWord::Skip},
      {u"listtable", RtfWord::Skip}, {u"listoverridetable", RtfWord::Skip}, {u"revtbl", RtfWord::Skip},
      {u"rsidtbl", RtfWord::Skip}, {u"xmlnstbl", RtfWord::Skip}, {u"themedata", RtfWord::Skip},
      {u"colorschememapping", RtfWord::Skip}, {u"latentstyles", RtfWord::Skip},
      {u"datastore", RtfWord::Skip}, {u"generator", RtfWord::Skip}, {u"shp", RtfWord::Skip},
      {u"nonshppict", RtfWord::Skip}, {u"falt", RtfWord::Skip}, {u"panose", RtfWord::Skip},
      {u"bkmkstart", RtfWord::Skip}, {u"bkmkend", RtfWord::Skip}, {u"annotation", RtfWord::Skip},
      {u"atnid", RtfWord::Skip}, {u"atnauthor", RtfWord::Skip}, {u"xe", RtfWord::Skip},
      {u"tc", RtfWord::Skip}, {u"txe", RtfWord::Skip}, {u"template", RtfWord::Skip},
      {u"plain", RtfWord::Plain}, {u"f", RtfWord::Font}, {u"fs", RtfWord::FontSize},
      {u"b", RtfWord::Bold}, {u"i", RtfWord::Italic}, {u"ul", RtfWord::Underline},
      {u"uld", RtfWord::Underline}, {u"uldb", RtfWord::Underline}, {u"ulw", RtfWord::Underline},
      {u"ulth", RtfWord::Underline}, {u"uldash", RtfWord::Underline}, {u"ulwave", RtfWord::Underline},
      {u"ulnone", RtfWord::UnderlineNone}, {u"strike", RtfWord::Strike}, {u"striked", RtfWord::Strike},
      {u"cf", RtfWord::Color}, {u"highlight", RtfWord::Highlight}, {u"cb", RtfWord::Highlight},
      {u"super", RtfWord::Super}, {u"sub", RtfWord::Sub}, {u"nosupersub", RtfWord::NoSuperSub},
      {u"pard", RtfWord::Pard}, {u"ql", RtfWord::AlignLeft}, {u"qc", RtfWord::AlignCenter},
      {u"qr", RtfWord::AlignRight}, {u"qj", RtfWord::AlignJustify}, {u"li", RtfWord::LeftIndent},
      {u"ri", RtfWord::RightIndent}, {u"fi", RtfWord::FirstIndent}, {u"sb", RtfWord::SpaceBefore},
      {u"sa", RtfWord::SpaceAfter}, {u"par", RtfWord::Par}, {u"sect", RtfWord::Par},
      {u"page", RtfWord::Par}, {u"row", RtfWord::Par}, {u"line", RtfWord::Line}, {u"lbr", RtfWord::Line},
      {u"tab", RtfWord::Tab}, {u"cell", RtfWord::Cell}, {u"nestcell", RtfWord::Cell},
      {u"pnlvlblt", RtfWord::BulletLevel}, {u"pnlvlbody", RtfWord::BodyLevel},
      {u"pnlvlcont", RtfWord::ContinueLevel}, {u"pndec", RtfWord::Decimal},
      {u"pnlcltr", RtfWord::LowerAlpha}, {u"pnucltr", RtfWord::UpperAlpha},
      {u"pnlcrm", RtfWord::LowerRoman}, {u"pnucrm", RtfWord::UpperRoman}, {u"ls", RtfWord::WordList},
      {u"u", RtfWord::Unicode}, {u"uc", RtfWord::FallbackCount}, {u"emdash", RtfWord::EmDash},
      {u"endash", RtfWord::EnDash}, {u"bullet", RtfWord::Bullet}, {u"lquote", RtfWord::LeftQuote},
      {u"rquote", RtfWord::RightQuote}, {u"ldblquote", RtfWord::LeftDoubleQuote},
      {u"rdblquote", RtfWord::RightDoubleQuote}, {u"emspace", RtfWord::EmSpace},
      {u"enspace", RtfWord::EnSpace},
  };
  return words;
}

} // namespace

std::optional<RtfWord> FindRtfWord(QStringView name) {
  // Looks the name up through a view of its UTF-16 data, with no copy. For example, "fs" finds
  // FontSize and "FS" finds nothing.
  const auto found = Words().find(std::u16string_view(name.utf16(), static_cast<size_t>(name.size())));
  // An unknown word, such as a destination not listed above, gives nullopt rather than an error.
  if (found == Words().end())
    return std::nullopt;
  return found->second;
}

} // namespace orlo
