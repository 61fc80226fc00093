#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "model/TMStream.h"

namespace orlo {

// Reads and writes the primitives of every binary layout: byte, little-endian int32, IEEE
// double, length-prefixed text and line lists. Any failure throws EStreamError, which ends the
// read or write in progress. The stream is not owned.
class TArch {
public:
    explicit TArch(TStream& stream) : stream_(stream) {}
    virtual ~TArch() = default;
    TArch(const TArch&) = delete;
    TArch& operator=(const TArch&) = delete;

    TStream& GetStream() const { return stream_; }

    std::uint8_t ReadByte();
    bool ReadBool();   // any non-zero byte is true
    std::int32_t ReadInt();
    double ReadDouble();
    std::string ReadString();
    std::vector<std::string> ReadLines();

    void WriteByte(std::uint8_t value);
    void WriteBool(bool value);
    void WriteInt(std::int32_t value);
    void WriteDouble(double value);
    void WriteString(const std::string& value);
    void WriteLines(const std::vector<std::string>& lines);

    // A count read from the data that must not promise more items than `minItemSize`-byte
    // items left in the stream; checked before anything is allocated for them.
    std::int32_t ReadCount(std::size_t minItemSize);

private:
    void ReadExact(void* buffer, std::size_t count);

    TStream& stream_;
};

// Joins lines with CR LF after each; splits at CR, LF or CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(const std::string& text);

// The database file's reader and writer: it knows the version of the data being read.
class TTMArch : public TArch {
public:
    enum TMode : std::uint8_t { Reading = 0, Writing = 1 };

    explicit TTMArch(TStream& stream) : TArch(stream) {}

    TMode GetMode() const { return mode_; }
    void SetMode(TMode mode);
    std::int32_t FileVersion = -1;
    std::uint8_t FileEdition = 0;

    // Enumerations stored as one byte.
    template <class E>
    E ReadEnum()
    {
        static_assert(std::is_enum_v<E>);
        return static_cast<E>(ReadByte());
    }
    template <class E>
    void WriteEnum(E value)
    {
        static_assert(std::is_enum_v<E>);
        WriteByte(static_cast<std::uint8_t>(value));
    }

private:
    TMode mode_ = Reading;
};

} // namespace orlo
