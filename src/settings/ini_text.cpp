#include "settings/ini_text.h"

#include "settings/ascii_case.h"

#include <algorithm>

namespace tovelka {
namespace {

constexpr std::size_t npos = std::string::npos;

// The blanks that the profile functions strip: white space and the old
// end-of-file mark (Ctrl+Z).
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsInMatchingQuotes(std::string_view value) {
    return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
}

// A value in a matching pair of quotes is read without them; only the first
// MaxIniValueLength characters are seen.
std::string ValueAsRead(std::string_view value) {
    if (IsInMatchingQuotes(value)) value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, MaxIniValueLength));
}

// A value as it goes into the file. CR and LF are dropped, so no text can add
// lines or keys. A value that the reading rules would change (blanks at
// either end, or a matching pair of quotes around it) is put in double
// quotes, which reading removes again: it comes back as it was written.
std::string ValueAsWritten(std::string_view value) {
    std::string result;
    result.reserve(value.size() + 2);
    for (char c : value)
        if (c != '\r' && c != '\n') result += c;
    if ((!result.empty() && (IsBlank(result.front()) || IsBlank(result.back()))) || IsInMatchingQuotes(result)) {
        result.insert(result.begin(), '"');
        result.push_back('"');
    }
    return result;
}

}  // namespace

TIniText::TIniText(std::string text) : text_(std::move(text)) { Parse(); }

void TIniText::Parse() {
    lines_.clear();
    std::size_t position = 0;
    while (position < text_.size()) {
        TLine line;
        line.Begin = position;
        const std::size_t lineFeed = text_.find('\n', position);
        const std::size_t end = lineFeed == npos ? text_.size() : lineFeed;
        line.Terminated = lineFeed != npos;
        line.Next = line.Terminated ? lineFeed + 1 : end;

        std::size_t contentBegin = position;
        std::size_t contentEnd = end;
        while (contentBegin < contentEnd && IsBlank(text_[contentBegin])) ++contentBegin;
        while (contentEnd > contentBegin && IsBlank(text_[contentEnd - 1])) --contentEnd;
        line.ContentBegin = contentBegin;
        line.ContentEnd = contentEnd;

        const std::string_view content(text_.data() + contentBegin, contentEnd - contentBegin);
        const std::size_t closing = content.rfind(']');
        if (content.empty()) {
            line.Kind = TLine::Blank;
        } else if (content.front() == '[' && closing != npos) {
            // The name runs to the last "]"; a "[" line without one is an entry.
            line.Kind = TLine::Section;
            line.NameBegin = contentBegin + 1;
            line.NameEnd = contentBegin + closing;
        } else {
            line.Kind = TLine::Entry;
            line.NameBegin = contentBegin;
            const std::size_t equals = content.find('=');
            if (equals == npos) {
                line.NameEnd = contentEnd;
            } else {
                line.HasValue = true;
                std::size_t nameEnd = contentBegin + equals;
                while (nameEnd > contentBegin && IsBlank(text_[nameEnd - 1])) --nameEnd;
                line.NameEnd = nameEnd;
                std::size_t valueBegin = contentBegin + equals + 1;
                while (valueBegin < contentEnd && IsBlank(text_[valueBegin])) ++valueBegin;
                line.ValueBegin = valueBegin;
            }
        }
        lines_.push_back(line);
        position = line.Next;
    }
}

std::size_t TIniText::FindSection(std::string_view section) const {
    section = TrimBlanks(section);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TLine& line = lines_[i];
        if (line.Kind != TLine::Section) continue;
        const std::string_view name(text_.data() + line.NameBegin, line.NameEnd - line.NameBegin);
        if (SameTextIgnoringCase(name, section)) return i;
    }
    return npos;
}

std::size_t TIniText::SectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && lines_[i].Kind != TLine::Section) ++i;
    return i;
}

std::size_t TIniText::FindEntry(std::size_t header, std::string_view key) const {
    key = TrimBlanks(key);
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const TLine& line = lines_[i];
        if (line.Kind != TLine::Entry) continue;
        const std::string_view name(text_.data() + line.NameBegin, line.NameEnd - line.NameBegin);
        if (SameTextIgnoringCase(name, key)) return i;
    }
    return npos;
}

std::vector<std::string> TIniText::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    const std::size_t header = FindSection(section);
    if (header == npos) return keys;

    std::size_t room = IniKeyListBlockSize;  // bytes left in the key-list block
    const std::size_t end = SectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const TLine& line = lines_[i];
        if (line.Kind != TLine::Entry || !line.HasValue || line.NameBegin == line.NameEnd) continue;
        if (text_[line.NameBegin] == ';') continue;
        if (room <= 2) break;  // no name and its zero byte fit before the closing zero
        const std::size_t length = std::min(line.NameEnd - line.NameBegin, room - 2);
        keys.push_back(text_.substr(line.NameBegin, length));
        room -= length + 1;
    }
    return keys;
}

std::string TIniText::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const std::size_t header = FindSection(section);
    if (header == npos) return std::string(defaultValue);
    const std::size_t entry = FindEntry(header, key);
    if (entry == npos || !lines_[entry].HasValue) return std::string(defaultValue);
    const TLine& line = lines_[entry];
    return ValueAsRead(std::string_view(text_.data() + line.ValueBegin, line.ContentEnd - line.ValueBegin));
}

void TIniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const std::string cleanValue = ValueAsWritten(value);
    const std::string newEntry = std::string(key) + "=" + cleanValue + "\r\n";
    const std::size_t header = FindSection(section);

    if (header == npos) {
        if (!text_.empty() && text_.back() != '\n') text_ += "\r\n";
        text_ += '[';
        text_ += section;
        text_ += "]\r\n";
        text_ += newEntry;
    } else if (const std::size_t entry = FindEntry(header, key); entry != npos) {
        // The line keeps everything before its value: indentation, the key's
        // own spelling and the blanks around "=".
        const TLine& line = lines_[entry];
        if (line.HasValue)
            text_.replace(line.ValueBegin, line.Next - line.ValueBegin, cleanValue + "\r\n");
        else
            text_.replace(line.ContentEnd, line.Next - line.ContentEnd, "=" + cleanValue + "\r\n");
    } else {
        // After the section's last entry, so that blank lines and comments
        // standing before the next section stay with it.
        std::size_t last = header;
        const std::size_t end = SectionEnd(header);
        for (std::size_t i = header + 1; i < end; ++i)
            if (lines_[i].Kind == TLine::Entry && text_[lines_[i].ContentBegin] != ';') last = i;
        const TLine& line = lines_[last];
        text_.insert(line.Next, line.Terminated ? newEntry : "\r\n" + newEntry);
    }
    Parse();
}

}  // namespace tovelka
