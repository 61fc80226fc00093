#include "richtext/RtfCodePageDecoder.h"

#include <cerrno>
#include <string_view>
#include <iconv.h>

namespace orlo {
namespace {

const char* IconvName(int codePage)
{
    switch (codePage) {
    case 437:
        return "CP437";
    case 850:
        return "CP850";
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    case 1361:
        return "JOHAB";
    case 10000:
        return "MACINTOSH";
    case 65001:
        return "UTF-8";
    default:
        return "CP1252";
    }
}

iconv_t AsIconv(void* handle)
{
    return static_cast<iconv_t>(handle);
}

} // namespace

RtfCodePageDecoder::~RtfCodePageDecoder()
{
    for (auto& [page, handle] : converters_)
        if (handle)
            iconv_close(AsIconv(handle));
}

void* RtfCodePageDecoder::converterFor(int codePage)
{
    if (codePage <= 0)
        codePage = 1252;
    auto found = converters_.find(codePage);
    if (found != converters_.end())
        return found->second;
    iconv_t handle = iconv_open("UTF-8", IconvName(codePage));
    if (handle == reinterpret_cast<iconv_t>(-1))
        handle = iconv_open("UTF-8", "CP1252");
    void* stored = handle == reinterpret_cast<iconv_t>(-1) ? nullptr : handle;
    converters_.emplace(codePage, stored);
    return stored;
}

QString RtfCodePageDecoder::decode(int codePage, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    void* handle = converterFor(codePage);
    if (!handle)
        return QString::fromLatin1(bytes);
    iconv_t cd = AsIconv(handle);
    iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh shift state for every run
    // UTF-8 needs at most 4 bytes for any character one or two input bytes can encode,
    // and 3 for the U+FFFD of a bad byte; a held-back character adds at most 8 more.
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* outPtr = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            break; // cannot happen with the size above; stop rather than loop
        // EILSEQ or EINVAL: a byte this code page does not define, or a truncated sequence.
        static const char replacement[] = "\xEF\xBF\xBD";
        if (outLeft < 3)
            break;
        for (char c : std::string_view(replacement, 3)) {
            *outPtr++ = c;
            --outLeft;
        }
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Stateful converters (Windows-1258 composes a letter with a following accent) hold the
    // last character back until they are flushed.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.truncate(static_cast<qsizetype>(outPtr - out.data()));
    return QString::fromUtf8(out);
}

} // namespace orlo
