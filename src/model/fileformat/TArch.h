#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/fileformat/TMStream.h"
#include "model/tasks/TMLines.h"

namespace orlo {

// Reads and writes the primitives of every binary layout: byte, little-endian int32, IEEE
// double, length-prefixed text and line lists. Any failure throws EStreamError, which ends the
// read or write in progress. The stream is not owned.
class TArch {
public:
    explicit TArch(TStream& stream) : stream_(stream), memory_(dynamic_cast<TMemoryStream*>(&stream)) {}
    virtual ~TArch() = default;
    TArch(const TArch&) = delete;
    TArch& operator=(const TArch&) = delete;

    TStream& GetStream() const { return stream_; }

    std::uint8_t ReadByte() { return ReadValue<std::uint8_t>(); }
    bool ReadBool() { return ReadByte() != 0; } // any non-zero byte is true
    std::int32_t ReadInt() { return ReadValue<std::int32_t>(); }
    double ReadDouble() { return ReadValue<double>(); }
    std::string ReadString();
    // The same into `into`, reusing its room: a reader of many short-lived texts (identities,
    // texts handed on to a setter that copies them) allocates once instead of per text.
    void ReadString(std::string& into);
    // A text's stored bytes as they are, without the UTF-8 check or the Windows-1252
    // decoding: for identity texts, which are ASCII, so that any byte outside it makes the text
    // no identity whether decoded or not.
    void ReadIdentityText(std::string& into);
    std::vector<std::string> ReadLines();
    // The same text as a note's lines, all in one block.
    TTMLines ReadNoteLines();

    void WriteByte(std::uint8_t value) { WriteBytes(&value, sizeof value); }
    void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
    void WriteInt(std::int32_t value) { WriteBytes(&value, sizeof value); }
    void WriteDouble(double value) { WriteBytes(&value, sizeof value); }
    void WriteString(std::string_view value);
    void WriteLines(const std::vector<std::string>& lines);
    void WriteNoteLines(const TTMLines& lines);

    // A count read from the data that must not promise more items than `minItemSize`-byte
    // items left in the stream; checked before anything is allocated for them.
    std::int32_t ReadCount(std::size_t minItemSize);

private:
    // Inline: records are read as many small values, most of them from memory.
    template <class T>
    T ReadValue()
    {
        T value{};
        if (memory_ == nullptr) {
            ReadExact(&value, sizeof value);
            return value;
        }
        const std::uint8_t* at = memory_->Consume(sizeof value);
        if (at == nullptr)
            FailEndOfData();
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    [[noreturn]] static void FailEndOfData();
    void ReadExact(void* buffer, std::size_t count);
    // The next `count` bytes where they lie, on a memory stream; nullptr on another stream.
    // Throws EStreamError when fewer are left.
    const std::uint8_t* ReadInPlace(std::size_t count);
    void WriteBytes(const void* buffer, std::size_t count)
    {
        if (memory_ != nullptr)
            memory_->Put(buffer, count);
        else
            stream_.Write(buffer, count);
    }
    // A text's stored length, checked against the data left.
    std::size_t ReadTextLength();

    TStream& stream_;
    // The same stream when it is held in memory: files are read and written whole through
    // one, and its bytes are reached without a virtual call per value.
    TMemoryStream* memory_;
};

// Joins lines with CR LF after each; splits at CR, LF or CR LF.
std::string JoinLines(const std::vector<std::string>& lines);
std::vector<std::string> SplitLines(std::string_view text);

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
