#include "settings/ini_text.h"

#include "settings/ascii_case.h"
#include "settings/text_splice.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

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
// So a written value never starts with a blank.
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

// The line from begin: where its LF is (or the end), and where the next one starts.
struct TLineSpan {
    std::size_t End;
    std::size_t Next;
};

TLineSpan LineFrom(std::string_view text, std::size_t begin) {
    const std::size_t lineFeed = text.find('\n', begin);
    if (lineFeed == npos) return {text.size(), text.size()};
    return {lineFeed, lineFeed + 1};
}

// A line "[name]": where it begins, its name and where the next line begins.
struct THeaderLine {
    std::size_t Begin = npos;
    std::string_view Name;
    std::size_t Next = 0;
};

// The first header line from the line start from on; Begin is npos when there
// is none. A header is found by its "[", so a line of another kind costs no
// more than the search for that byte.
THeaderLine NextHeader(std::string_view text, std::size_t from, std::size_t bodyBegin) {
    // Headers often follow each other: a line that starts with "[" needs no search.
    auto nextBracket = [text](std::size_t at) { return at < text.size() && text[at] == '[' ? at : text.find('[', at); };
    for (std::size_t bracket = nextBracket(from); bracket != npos;) {
        std::size_t begin = bracket;
        while (begin > bodyBegin && text[begin - 1] != '\n' && IsBlank(text[begin - 1])) --begin;
        std::size_t next = 0;
        if (begin == bodyBegin || text[begin - 1] == '\n') {
            // One pass to the line's end finds the last "]", where the name
            // ends; a "[" line without one is an entry.
            std::size_t closing = npos;
            std::size_t end = bracket + 1;
            for (; end < text.size() && text[end] != '\n'; ++end)
                if (text[end] == ']') closing = end;
            next = end < text.size() ? end + 1 : end;
            if (closing != npos) return {begin, text.substr(bracket + 1, closing - bracket - 1), next};
        } else {
            next = LineFrom(text, bracket).Next;  // a header starts its line: none on the rest of this one
        }
        bracket = nextBracket(next);
    }
    return {};
}

// A write whose lines read back as what was written: its section comes out
// as one header line of that name, its key as one entry line of that name
// that is no comment. Every other write is followed by a fresh parse.
bool KeepsItsLines(const TIniWrite& write) {
    const std::string_view key = TrimBlanks(write.Key);
    return write.Section.find('\n') == npos && write.Key.find('\n') == npos && key.find('=') == npos &&
           (key.empty() || (key.front() != '[' && key.front() != ';'));
}

}  // namespace

// ---- TIniSection ----

TIniSection::TIniSection(std::string_view text, std::size_t begin, std::size_t end) : text_(text), insertAt_(begin) {
    if (begin == npos) return;
    for (std::size_t position = begin; position < end;) {
        const TLineSpan line = LineFrom(text_, position);
        TEntry entry;
        entry.Next = line.Next;
        std::size_t contentBegin = position;
        std::size_t contentEnd = line.End;
        while (contentBegin < contentEnd && IsBlank(text_[contentBegin])) ++contentBegin;
        while (contentEnd > contentBegin && IsBlank(text_[contentEnd - 1])) --contentEnd;
        position = line.Next;
        if (contentBegin == contentEnd) continue;  // a blank line

        entry.ContentBegin = contentBegin;
        entry.ContentEnd = contentEnd;
        entry.NameBegin = contentBegin;
        const std::size_t equals = text_.substr(contentBegin, contentEnd - contentBegin).find('=');
        if (equals == npos) {
            entry.NameEnd = contentEnd;
        } else {
            entry.HasValue = true;
            std::size_t nameEnd = contentBegin + equals;
            while (nameEnd > contentBegin && IsBlank(text_[nameEnd - 1])) --nameEnd;
            entry.NameEnd = nameEnd;
            std::size_t valueBegin = contentBegin + equals + 1;
            while (valueBegin < contentEnd && IsBlank(text_[valueBegin])) ++valueBegin;
            entry.ValueBegin = valueBegin;
        }
        // A new key goes after the last entry, so that blank lines and
        // comments standing before the next section stay with it.
        if (text_[contentBegin] != ';') insertAt_ = entry.Next;
        entries_.push_back(entry);
    }
    index_ = TNameIndex(entries_.size(), [this](std::size_t entry) { return Name(entry); });
}

std::string_view TIniSection::Name(std::size_t entry) const {
    const TEntry& e = entries_[entry];
    return text_.substr(e.NameBegin, e.NameEnd - e.NameBegin);
}

std::size_t TIniSection::FindEntry(std::string_view key) const {
    return index_.Find(TrimBlanks(key), [this](std::size_t entry) { return Name(entry); });
}

std::vector<std::string> TIniSection::Keys() const {
    std::vector<std::string> keys;
    std::size_t room = IniKeyListBlockSize;  // bytes left in the key-list block
    for (const TEntry& entry : entries_) {
        if (!entry.HasValue || entry.NameBegin == entry.NameEnd || text_[entry.NameBegin] == ';') continue;
        if (room <= 2) break;  // no name and its zero byte fit before the closing zero
        const std::size_t length = std::min(entry.NameEnd - entry.NameBegin, room - 2);
        keys.emplace_back(text_.substr(entry.NameBegin, length));
        room -= length + 1;
    }
    return keys;
}

std::string TIniSection::ReadString(std::string_view key, std::string_view defaultValue) const {
    const std::size_t entry = FindEntry(key);
    if (entry == npos || !entries_[entry].HasValue) return std::string(defaultValue);
    const TEntry& e = entries_[entry];
    return ValueAsRead(text_.substr(e.ValueBegin, e.ContentEnd - e.ValueBegin));
}

// ---- TIniText: reading ----

TIniText::TIniText(std::string text) : text_(std::move(text)) {
    bodyBegin_ = std::string_view(text_).starts_with(IniByteOrderMark) ? IniByteOrderMark.size() : 0;
}

std::vector<TIniSection> TIniText::Sections(std::span<const std::string_view> sections) const {
    std::vector<std::string_view> names;
    for (const std::string_view section : sections) names.push_back(TrimBlanks(section));
    auto nameOf = [&names](std::size_t wanted) { return names[wanted]; };
    const TNameIndex wanted(names.size(), nameOf);
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < names.size(); ++i) distinct += wanted.Find(names[i], nameOf) == i;
    // Most headers are told apart from the wanted ones by their length alone.
    std::uint64_t lengths = 0;
    for (const std::string_view name : names) lengths |= name.size() < 64 ? std::uint64_t{1} << name.size() : 1;
    auto mayBeWanted = [lengths](std::size_t length) { return ((length < 64 ? lengths >> length : lengths) & 1) != 0; };

    struct TFound {
        std::size_t Begin = npos;  // after the header line
        std::size_t End = npos;    // the next header line
    };
    std::vector<TFound> found(names.size());
    std::size_t foundCount = 0;
    std::size_t open = npos;  // the wanted section whose lines run up to the next header
    const std::string_view text(text_);
    for (THeaderLine header = NextHeader(text, bodyBegin_, bodyBegin_); header.Begin != npos;
         header = NextHeader(text, header.Next, bodyBegin_)) {
        if (open != npos) found[open].End = header.Begin;
        open = npos;
        if (foundCount == distinct) break;
        if (!mayBeWanted(header.Name.size())) continue;
        const std::size_t first = wanted.Find(header.Name, nameOf);
        if (first != npos && found[first].Begin == npos) {
            found[first].Begin = header.Next;
            open = first;
            ++foundCount;
        }
    }
    if (open != npos) found[open].End = text.size();

    std::vector<TIniSection> result;
    result.reserve(names.size());
    for (const std::string_view name : names) {
        const TFound& f = found[wanted.Find(name, nameOf)];
        result.push_back(TIniSection(text_, f.Begin, f.End));
    }
    return result;
}

TIniSection TIniText::Section(std::string_view section) const {
    return std::move(Sections(std::span(&section, 1)).front());
}

std::vector<std::string> TIniText::ReadSection(std::string_view section) const {
    return Section(section).Keys();
}

std::string TIniText::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
    return Section(section).ReadString(key, defaultValue);
}

// ---- TIniText: writing ----

// The writes of one pass, kept apart from the text until ApplyTo() makes them;
// each write sees the text as the writes before it left it.
class TIniText::TEdits {
public:
    // Finds the sections of all the writes in one pass over the text.
    TEdits(const TIniText& ini, std::span<const TIniWrite> writes) : ini_(ini) {
        std::vector<std::string_view> names;
        for (const TIniWrite& write : writes)
            if (inText_.emplace(Folded(TrimBlanks(write.Section)), names.size()).second) names.push_back(write.Section);
        for (TIniSection& section : ini.Sections(names)) sections_.emplace_back(std::move(section));
    }

    void Write(const TIniWrite& write) {
        std::string value = ValueAsWritten(write.Value);
        const std::string_view key = TrimBlanks(write.Key);
        TSection* section = FindSection(TrimBlanks(write.Section));
        if (section == nullptr) {
            appendedNames_.emplace(Folded(write.Section), appended_.size());
            section = &appended_.emplace_back(TIniSection(ini_.text_, npos, npos));
            section->AppendedName = write.Section;
        }
        if (const std::size_t entry = section->Entries.FindEntry(key); entry != npos) {
            // The line keeps everything before its value: indentation, the
            // key's own spelling and the blanks around "=".
            const TIniSection::TEntry& e = section->Entries.entries_[entry];
            const auto [replaced, isNew] = section->Replaced.try_emplace(entry);
            TReplaced& edit = replaced->second;
            if (isNew) {
                edit.From = e.HasValue ? e.ValueBegin : e.ContentEnd;
                edit.AddEquals = !e.HasValue;
            } else if (edit.Value.empty() && e.HasValue) {
                // The blanks after "=" went with the empty value's line end.
                edit.From = ini_.text_.find('=', e.NameEnd) + 1;
            }
            edit.Value = std::move(value);
        } else if (const auto added = section->AddedNames.find(Folded(key)); added != section->AddedNames.end()) {
            section->Added[added->second].Value = std::move(value);
        } else {
            section->AddedNames.emplace(Folded(key), section->Added.size());
            section->Added.push_back({write.Key, std::move(value)});
        }
    }

    // Applies the writes to the text they were made on, in place.
    void ApplyTo(std::string& text) const {
        struct TChange {
            TTextSplice Splice;
            bool AddsLines = false;  // after the line it follows, rather than replacing a line's end
        };
        std::vector<TChange> changes;
        for (const TSection& section : sections_) {
            for (const auto& [entry, edit] : section.Replaced) {
                std::string line = edit.AddEquals ? "=" : "";
                line += edit.Value;
                line += "\r\n";
                changes.push_back({{edit.From, section.Entries.entries_[entry].Next, std::move(line)}, false});
            }
            if (!section.Added.empty())
                changes.push_back({{section.Entries.insertAt_, section.Entries.insertAt_, EntryLines(section)}, true});
        }
        // A line's replacement starts after its first byte, so it can start where
        // lines are added only when it is the last line of the text, with no "="
        // and no line end: then the line is finished before lines follow it.
        std::sort(changes.begin(), changes.end(), [](const TChange& a, const TChange& b) {
            return std::tie(a.Splice.From, a.AddsLines) < std::tie(b.Splice.From, b.AddsLines);
        });
        // Lines are added after a line end: one the text has, one that a
        // replaced line ending right there brings, or a CR LF put in.
        auto endsLine = [&](std::size_t i, std::size_t at) {
            if (i > 0 && changes[i - 1].Splice.To == at) return changes[i - 1].Splice.Text.back() == '\n';
            return text[at - 1] == '\n';
        };
        for (std::size_t i = 0; i < changes.size(); ++i)
            if (changes[i].AddsLines && !endsLine(i, changes[i].Splice.From)) changes[i].Splice.Text.insert(0, "\r\n");
        std::string sections = text.size() > ini_.bodyBegin_ && !endsLine(changes.size(), text.size()) ? "\r\n" : "";
        for (const TSection& section : appended_) {
            // Piece by piece: GCC 12 warns about the concatenation in release builds.
            sections += '[';
            sections += section.AppendedName;
            sections += "]\r\n";
            sections += EntryLines(section);
        }

        std::vector<TTextSplice> splices;
        splices.reserve(changes.size() + 1);
        for (TChange& change : changes) splices.push_back(std::move(change.Splice));
        if (!appended_.empty()) splices.push_back({text.size(), text.size(), std::move(sections)});
        ApplySplices(text, splices);
    }

private:
    struct TReplaced {
        std::size_t From = 0;    // the line is replaced from here to its end
        bool AddEquals = false;  // the line had no "="
        std::string Value;
    };
    struct TAdded {
        std::string Key;
        std::string Value;
    };
    struct TSection {
        explicit TSection(TIniSection entries) : Entries(std::move(entries)) {}
        TIniSection Entries;  // as in the text
        std::unordered_map<std::size_t, TReplaced> Replaced;
        std::vector<TAdded> Added;
        std::unordered_map<std::string, std::size_t> AddedNames;
        std::string AppendedName;  // a section added at the end, as written
    };

    static std::string Folded(std::string_view name) {
        std::string folded(name);
        for (char& c : folded) c = LowerAscii(c);
        return folded;
    }

    static std::string EntryLines(const TSection& section) {
        std::string lines;
        for (const TAdded& added : section.Added) {
            lines += added.Key;
            lines += '=';
            lines += added.Value;
            lines += "\r\n";
        }
        return lines;
    }

    // The section's first header in the text, else the first one added;
    // nullptr when there is none. An added header's name is the section as
    // written, blanks and all.
    TSection* FindSection(std::string_view section) {
        const std::string folded = Folded(section);
        if (TSection& inText = sections_[inText_.at(folded)]; inText.Entries.insertAt_ != npos) return &inText;
        const auto added = appendedNames_.find(folded);
        return added == appendedNames_.end() ? nullptr : &appended_[added->second];
    }

    const TIniText& ini_;
    std::unordered_map<std::string, std::size_t> inText_;  // the sections of the writes, by name
    std::vector<TSection> sections_;                       // as found in the text, or not
    std::vector<TSection> appended_;
    std::unordered_map<std::string, std::size_t> appendedNames_;
};

void TIniText::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const TIniWrite write{std::string(section), std::string(key), std::string(value)};
    WriteStrings(std::span(&write, 1));
}

void TIniText::WriteStrings(std::span<const TIniWrite> writes) {
    while (!writes.empty()) {
        // A write of a name that is not plain ends the pass: the next one
        // starts on the text it left.
        TEdits edits(*this, writes);
        std::size_t done = 0;
        while (done < writes.size() && KeepsItsLines(writes[done])) edits.Write(writes[done++]);
        if (done < writes.size()) edits.Write(writes[done++]);
        edits.ApplyTo(text_);
        writes = writes.subspan(done);
    }
}

}  // namespace tovelka
