#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// A value is read up to this many characters; the rest is not seen.
inline constexpr std::size_t MaxIniValueLength = 2047;
// The key names of one section are listed into a block of this many bytes,
// each name followed by a zero byte and the block closed by one more.
inline constexpr std::size_t IniKeyListBlockSize = 16384;

// The text of an INI file, read and edited by the rules of the Windows
// profile functions:
// - a line "[name]" opens a section, an entry is key=value; sections and keys
//   are matched with A to Z in either case, the first match counting;
// - blanks around a line, a key and a value are not part of them, and a
//   value in a matching pair of double or single quotes is read without them;
// - lines end with LF, a CR before it is a blank; lines written end in CR LF;
// - a write changes the text only where it must, every other byte stays.
class TIniText {
public:
    explicit TIniText(std::string text = {});

    const std::string& Text() const { return text_; }

    // The keys of the section in file order: entries with "=" and a name,
    // comment lines (";") left out, and only as many names as the key-list
    // block holds, the last one possibly cut short. Empty when the section
    // is missing.
    std::vector<std::string> ReadSection(std::string_view section) const;

    // The key's value, or defaultValue when the section or key is missing or
    // the key's line has no "=".
    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

    // Replaces the value of an existing key on its own line, or adds the key
    // after the last entry of its section, or adds the section at the end.
    // CR and LF are dropped from the value so that it stays on its line.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
    // One line of the text, as offsets into it, so that copies stay valid.
    struct TLine {
        enum TKind { Blank, Section, Entry } Kind = Blank;
        std::size_t Begin = 0;         // first byte of the line
        std::size_t ContentBegin = 0;  // the line without the blanks around it
        std::size_t ContentEnd = 0;
        std::size_t Next = 0;          // first byte after its LF
        bool Terminated = false;       // ends in LF
        std::size_t NameBegin = 0;     // section name, or the entry's key without blanks
        std::size_t NameEnd = 0;
        bool HasValue = false;         // the entry has "="
        std::size_t ValueBegin = 0;    // the value without blanks runs to ContentEnd
    };

    void Parse();
    std::size_t FindSection(std::string_view section) const;  // index of its header, or npos
    std::size_t SectionEnd(std::size_t header) const;         // index of the next header, or the line count
    std::size_t FindEntry(std::size_t header, std::string_view key) const;

    std::string text_;
    std::vector<TLine> lines_;
};

}  // namespace tovelka
