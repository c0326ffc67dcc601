#pragma once

#include "settings/name_index.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// A value is read up to this many characters; the rest is not seen.
inline constexpr std::size_t MaxIniValueLength = 2047;
// The key names of one section are listed into a block of this many bytes,
// each name followed by a zero byte and the block closed by one more.
inline constexpr std::size_t IniKeyListBlockSize = 16384;
// A UTF-8 byte-order mark at the start of the text is not part of its first
// line; it stays in the text through every write.
inline constexpr std::string_view IniByteOrderMark = "\xEF\xBB\xBF";

// One write of WriteStrings.
struct TIniWrite {
    std::string Section;
    std::string Key;
    std::string Value;
};

// The entries of one section, indexed once, for reading many of its keys:
// the rules of TIniText::ReadSection and ReadString. It looks into the text
// of the TIniText it came from, so it is valid as long as that text is
// neither destroyed nor written.
class TIniSection {
public:
    // The keys in file order, as TIniText::ReadSection lists them.
    std::vector<std::string> Keys() const;
    // The key's value, as TIniText::ReadString reads it.
    std::string ReadString(std::string_view key, std::string_view defaultValue) const;

private:
    friend class TIniText;

    // One line of the section that is not blank, as offsets into the text.
    struct TEntry {
        std::size_t ContentBegin = 0;  // the line without the blanks around it
        std::size_t ContentEnd = 0;
        std::size_t Next = 0;       // first byte after its LF
        std::size_t NameBegin = 0;  // the key without blanks
        std::size_t NameEnd = 0;
        bool HasValue = false;       // the line has "="
        std::size_t ValueBegin = 0;  // the value without blanks runs to ContentEnd
    };

    // The lines from begin up to end; an empty section for begin == npos.
    TIniSection(std::string_view text, std::size_t begin, std::size_t end);

    std::string_view Name(std::size_t entry) const;
    std::size_t FindEntry(std::string_view key) const;  // first entry of that name, or npos

    std::string_view text_;
    std::vector<TEntry> entries_;
    TNameIndex index_;
    std::size_t insertAt_ = 0;  // after the last entry that is no comment, or after the header
};

// The text of an INI file, read and edited by the rules of the Windows
// profile functions:
// - a line "[name]" opens a section, an entry is key=value; sections and keys
//   are matched with A to Z in either case, the first match counting;
// - blanks around a line, a key and a value are not part of them, and a
//   value in a matching pair of double or single quotes is read without them;
// - lines end with LF, a CR before it is a blank; lines written end in CR LF;
// - a write changes the text only where it must, every other byte stays.
// The text is read when a section is asked for: a pass over it finds the
// section's header by its "[" (a line of another kind costs no more than the
// search for that byte), and the section's keys are indexed once.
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

    // The section's entries for many reads; an empty section when it is missing.
    TIniSection Section(std::string_view section) const;
    // The same for each of the sections, found in one pass over the text.
    std::vector<TIniSection> Sections(std::span<const std::string_view> sections) const;

    // Replaces the value of an existing key on its own line, or adds the key
    // after the last entry of its section, or adds the section at the end.
    // CR and LF are dropped from the value so that it stays on its line.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    // The same text as WriteString of each write in turn, made in one pass
    // over the text as long as sections and keys are plain names (no LF, a
    // key without "=" and not starting with "[" or ";"); after a write of
    // another name the text is read again.
    void WriteStrings(std::span<const TIniWrite> writes);

private:
    class TEdits;

    std::string text_;
    std::size_t bodyBegin_ = 0;  // after the byte-order mark
};

}  // namespace tovelka
