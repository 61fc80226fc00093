#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace orlo {

// One line of a TTMLines: a view of its bytes, valid until the lines change. It converts to a
// std::string where one is wanted, so code written for a list of strings reads it unchanged.
class TTMLine : public std::string_view {
public:
    TTMLine() = default;
    explicit TTMLine(std::string_view text) : std::string_view(text) {}
    operator std::string() const { return std::string(data(), size()); }
    // Still a line, so that a part of it converts to a std::string as well.
    TTMLine substr(size_type position = 0, size_type count = npos) const
    {
        return TTMLine(std::string_view::substr(position, count));
    }
    // Joined with text into a new string, as a line held as a string would be.
    friend std::string operator+(std::string_view text, TTMLine line) { return Concat(text, line); }
    friend std::string operator+(TTMLine line, std::string_view text) { return Concat(line, text); }
    friend std::string operator+(const char* text, TTMLine line) { return Concat(text, line); }
    friend std::string operator+(TTMLine line, const char* text) { return Concat(line, text); }
    friend std::string operator+(const std::string& text, TTMLine line) { return Concat(text, line); }
    friend std::string operator+(TTMLine line, const std::string& text) { return Concat(line, text); }

private:
    static std::string Concat(std::string_view a, std::string_view b)
    {
        std::string joined;
        joined.reserve(a.size() + b.size());
        joined.append(a).append(b);
        return joined;
    }
};

// The lines of a note. All of them live in one block of memory: the number of lines, where each
// one ends, and their bytes with CR LF after each line, the form in which the database file
// stores them. A loaded note then costs one allocation instead of one string per line (a
// 100,000-task database holds about two million lines), and writing it is one copy.
//
// A note read from a file is split on first read: it keeps the bytes the file stores (Stored)
// and finds its lines, checks them for UTF-8 and decodes them when they are not, only when
// something first asks for them (its size, a line, an iterator, Joined, a comparison or a
// change); a load then costs one copy per note, and a note nobody looks at is never split. Const
// methods split too, so one note must not be read from two threads at once: the model lives on
// the UI thread, and compactions serialise it in a forked copy of the process. Lines are split
// before any view of them is handed out, so a view stays valid until the lines change.
class TTMLines {
public:
    using value_type = TTMLine;
    using size_type = std::size_t;
    using reference = TTMLine;
    using const_reference = TTMLine;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TTMLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = TTMLine;

        const_iterator() = default;
        const_iterator(const TTMLines* lines, std::size_t index) : lines_(lines), index_(index) {}
        TTMLine operator*() const { return (*lines_)[index_]; }
        TTMLine operator[](difference_type n) const { return (*lines_)[Offset(n)]; }
        const_iterator& operator++()
        {
            ++index_;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator old = *this;
            ++index_;
            return old;
        }
        const_iterator& operator--()
        {
            --index_;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator old = *this;
            --index_;
            return old;
        }
        const_iterator& operator+=(difference_type n)
        {
            index_ = Offset(n);
            return *this;
        }
        const_iterator& operator-=(difference_type n)
        {
            index_ = Offset(-n);
            return *this;
        }
        friend const_iterator operator+(const_iterator at, difference_type n) { return at += n; }
        friend const_iterator operator+(difference_type n, const_iterator at) { return at += n; }
        friend const_iterator operator-(const_iterator at, difference_type n) { return at -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.index_ <=> b.index_; }

    private:
        std::size_t Offset(difference_type n) const
        {
            return static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
        }
        const TTMLines* lines_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;

    TTMLines() noexcept = default;
    TTMLines(std::initializer_list<std::string_view> lines);
    explicit TTMLines(const std::vector<std::string>& lines);
    TTMLines(const TTMLines& other);
    TTMLines(TTMLines&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
    TTMLines& operator=(const TTMLines& other);
    TTMLines& operator=(TTMLines&& other) noexcept;
    ~TTMLines();

    // The lines of `text` split at CR, LF or CR LF; a break at the very end makes no empty
    // last line, an empty text no line at all.
    static TTMLines Split(std::string_view text);
    // The lines of a note's bytes as a file stores them, kept as they are until first read:
    // then split as Split splits them, decoded from Windows-1252 first when they are not UTF-8.
    static TTMLines Stored(std::string_view bytes);

    std::size_t size() const { return block_ != nullptr ? Lines()->Count : 0; }
    // Without splitting: stored bytes are never empty, and any text that is not splits into
    // one line at least.
    bool empty() const { return block_ == nullptr || block_->Count == 0; }
    TTMLine operator[](std::size_t index) const;
    TTMLine front() const { return (*this)[0]; }
    TTMLine back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view line);
    // Room for `count` lines in all; their bytes still grow as they come.
    void reserve(std::size_t count);
    void clear();

    // Every line followed by CR LF: the stored form of the note, without a copy.
    std::string_view Joined() const;
    std::vector<std::string> ToStrings() const;

    friend bool operator==(const TTMLines& a, const TTMLines& b);

private:
    // The header of the block; the line ends (offsets into the text, past each line's CR LF)
    // and then the text follow it. A block not split yet has the count Unsplit, no room for
    // line ends, and the stored bytes as its text.
    struct TBlock {
        std::uint32_t Count;
        std::uint32_t LineRoom;
        std::uint32_t TextSize;
        std::uint32_t TextRoom;
    };
    // No count of lines: each takes two bytes of a text that has fewer than 2^32.
    static constexpr std::uint32_t Unsplit = 0xFFFFFFFFu;
    static TBlock* Allocate(std::size_t lineRoom, std::size_t textRoom);
    static std::uint32_t* Ends(TBlock* block) { return reinterpret_cast<std::uint32_t*>(block + 1); }
    static const std::uint32_t* Ends(const TBlock* block) { return reinterpret_cast<const std::uint32_t*>(block + 1); }
    static char* Text(TBlock* block) { return reinterpret_cast<char*>(Ends(block) + block->LineRoom); }
    static const char* Text(const TBlock* block)
    {
        return reinterpret_cast<const char*>(Ends(block) + block->LineRoom);
    }
    // Room for one more line of `length` bytes, growing the block by doubling.
    void MakeRoom(std::size_t length);
    void Append(std::string_view line);
    // The block, split first when it was not yet; only when there is one.
    const TBlock* Lines() const
    {
        if (block_->Count == Unsplit)
            SplitStored();
        return block_;
    }
    void SplitStored() const;

    // Mutable: a note is split on first read, which may be a const one.
    mutable TBlock* block_ = nullptr;
};

} // namespace orlo
