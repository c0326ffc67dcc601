/*
 * Writes and reads Flipper Zero .ir files of RC5 codes. Writing is FlipperFileBegin once, then
 * FlipperSignal for each code; that call emits a parsed RC5/RC5X block when the rows hold exactly
 * one encodable frame, and raw durations otherwise. Reading splits the text into trimmed key
 * lines, checks the two header lines, groups the rest into signals at each "name" line, and
 * decodes each signal by its type. Entries and signals are views into the input text, so they are
 * valid only while that text is.
 */
#include "codegen/flipper_file.h"

#include "codegen/hex.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "codegen/rc5_timing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tovelka {
namespace {

constexpr std::string_view SignalsFileType = "IR signals file";
// Flipper's universal remote libraries: the same layout under another type.
constexpr std::string_view LibraryFileType = "IR library file";
constexpr std::string_view FileVersion = "1";
// Flipper prints its floats with "%f"; 0.33 is the duty cycle it uses for RC5.
constexpr std::string_view DutyCycleText = "0.330000";
// The carriers Flipper agrees to transmit.
constexpr std::uint32_t MinFrequencyHz = 10000;
constexpr std::uint32_t MaxFrequencyHz = 1000000;
// Command bit 6 is the inverted field bit of an RC5 frame; Flipper names it
// by the protocol (RC5X when set) and keeps the low six bits as the command.
constexpr std::uint16_t ExtendedCommandBit = 0x40;
// Together with the bit above, this splits a seven-bit command: 0x45 is written as RC5X with
// command 0x05, and 0x05 as RC5 with 0x05.
constexpr std::uint16_t LowCommandBits = 0x3F;

std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// ---- Writing

void CheckName(std::string_view name) {
    // Any byte outside 0x20 to 0x7E rejects the name, as do an empty name and a leading or
    // trailing space; inner spaces are allowed.
    const bool printable = std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
    if (name.empty() || !printable || name.front() == ' ' || name.back() == ' ')
        throw std::invalid_argument("signal name '" + std::string(name) +
                                    "' is not printable ASCII without a space at either end");
}

// Flipper's 4-byte fields hold a 32-bit number, low byte first.
void AppendHexField(std::string& out, std::string_view key, unsigned value) {
    // Bits above the low eight are not written; the three upper bytes are always 00.
    out += key;
    out += ": ";
    AppendHexByte(out, value);
    out += " 00 00 00\n";
}

void AppendParsed(std::string& out, const TCodeRow& row) {
    // Command bit 6 chooses the protocol line, and the command field then keeps only the low six
    // bits; the system is written as the address.
    out += (row.Command & ExtendedCommandBit) ? "type: parsed\nprotocol: RC5X\n" : "type: parsed\nprotocol: RC5\n";
    AppendHexField(out, "address", row.System);
    AppendHexField(out, "command", row.Command & LowCommandBits);
}

void AppendRaw(std::string& out, std::span<const TCodeRow> rows) {
    out += "type: raw\nfrequency: " + std::to_string(CarrierFrequencyHz) + "\nduty_cycle: ";
    out += DutyCycleText;
    out += "\ndata:";
    // Every duration of the rows' code follows "data:" on the same line, each preceded by one
    // space.
    for (const std::uint32_t microseconds : CodeDurations(rows)) {
        out += ' ';
        out += std::to_string(microseconds);
    }
    out += '\n';
}

// A row counts as a frame only when it is enabled and its system, command and delay pass
// IsInRange; FlipperSignal uses this both to count frames and to find the single one.
bool MakesFrame(const TCodeRow& row) {
    return row.Enabled && IsInRange(row.System, row.Command, row.Delay);
}

// ---- Reading

// A line that holds a key, trimmed of blanks (and of the CR of a CRLF end).
struct TEntry {
    // Numbered from 1, counting comment and blank lines too.
    std::size_t Line = 0;
    std::string_view Key;
    std::string_view Value;
    // The whole trimmed line, quoted in error messages.
    std::string_view Text;
};

struct TSignal {
    std::string_view Name;
    std::size_t Line = 0;
    std::vector<TEntry> Fields;  // the lines after the name, up to the next name
};

// What keeps one signal from reading; the reader adds the line and name.
class ESignalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::string_view Blanks = " \t\r";

// An all-blank line gives an empty view; otherwise the view runs from the first non-blank to the
// last, so " a: 1" followed by a CR gives "a: 1".
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The key lines of the text; comments and blank lines are passed over.
// endLine is the number a line after the last would have.
std::vector<TEntry> KeyLines(std::string_view text, std::size_t& endLine) {
    std::vector<TEntry> entries;
    std::size_t number = 0;
    // Every line, skipped or not, advances the number, so errors name lines as an editor counts
    // them; a final newline adds no empty line because the loop stops at the end of the text.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t colon = line.find(':');
        // A line without a colon, or with nothing before it, has an empty key and is rejected; the
        // value may be empty.
        const std::string_view key = colon == std::string_view::npos ? std::string_view() : Trim(line.substr(0, colon));
        if (key.empty())
            throw EDecodeError("line", number, "expected \"key: value\" or a \"#\" comment, found " + Quoted(line));
        entries.push_back({number, key, Trim(line.substr(colon + 1)), line});
    }
    // For "a: 1\nb: 2\n" the count is 2 and endLine is 3, the place reported when a header line is
    // missing.
    endLine = number + 1;
    return entries;
}

// Checks the entry at index against one key and a value or the second accepted value; a missing
// entry and a mismatch both throw a whole-file EDecodeError that quotes what was expected.
void ExpectHeaderLine(const std::vector<TEntry>& entries, std::size_t index, std::size_t endLine, std::string_view key,
                      std::string_view value, std::string_view alsoAccepted = {}) {
    const std::string expected = "expected " + Quoted(std::string(key) + ": " + std::string(value)) + ", found ";
    if (index >= entries.size()) throw EDecodeError("line", endLine, expected + "the end of the text");
    const TEntry& entry = entries[index];
    const bool accepted = entry.Value == value || (!alsoAccepted.empty() && entry.Value == alsoAccepted);
    if (entry.Key != key || !accepted) throw EDecodeError("line", entry.Line, expected + Quoted(entry.Text));
}

// Each "name" entry starts a signal, and the entries up to the next one become its fields. A key
// line before the first name throws for the whole file. A text with no signals gives an empty
// list.
std::vector<TSignal> Signals(std::span<const TEntry> entries) {
    std::vector<TSignal> signals;
    for (const TEntry& entry : entries) {
        if (entry.Key == "name")
            signals.push_back({entry.Value, entry.Line, {}});
        else if (signals.empty())
            throw EDecodeError("line", entry.Line,
                               "expected \"name: ...\" to begin a signal, found " + Quoted(entry.Text));
        else
            signals.back().Fields.push_back(entry);
    }
    return signals;
}

// Every field is scanned, so a repeated key throws and names the line of the second occurrence.
std::optional<TEntry> Field(const TSignal& signal, std::string_view key) {
    std::optional<TEntry> found;
    for (const TEntry& entry : signal.Fields) {
        if (entry.Key != key) continue;
        if (found)
            throw ESignalError("expected one " + Quoted(std::string(key) + ": ...") + " line, found another at line " +
                               std::to_string(entry.Line));
        found = entry;
    }
    return found;
}

std::string_view Required(const TSignal& signal, std::string_view key) {
    const std::optional<TEntry> entry = Field(signal, key);
    if (!entry) throw ESignalError("expected a " + Quoted(std::string(key) + ": ...") + " line, found none");
    return entry->Value;
}

// Parses the whole text as T with std::from_chars; leftover characters, an empty text or an
// out-of-range value give nullopt.
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A hexadecimal digit pair; either case.
std::optional<unsigned> HexByte(std::string_view text) {
    if (text.size() != 2) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
    if (error != std::errc() || end != text.data() + 2) return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = text.find_first_not_of(Blanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(text.find_first_of(Blanks, start), text.size());
        words.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(Blanks, end);
    }
    return words;
}

// A 4-byte field of a parsed signal, at most max. protocol names the
// protocol in the message.
unsigned HexField(const TSignal& signal, std::string_view key, unsigned max, std::string_view protocol) {
    const std::string_view text = Required(signal, key);
    const std::vector<std::string_view> bytes = Words(text);
    std::uint32_t value = 0;
    bool valid = bytes.size() == 4;
    for (std::size_t i = 0; valid && i < bytes.size(); ++i) {
        const std::optional<unsigned> byte = HexByte(bytes[i]);
        valid = byte.has_value();
        // Bytes are low first: "05 01 00 00" gives 0x105.
        if (valid) value |= *byte << (8 * i);
    }
    if (!valid)
        throw ESignalError("expected " + std::string(key) + " as 4 hexadecimal bytes such as \"05 00 00 00\", found " +
                           Quoted(text));
    // The range check comes after the format check, so a well-formed value above max gets its own
    // message naming the protocol and the upper bound.
    if (value > max) {
        std::string range;
        AppendHexByte(range, max);
        throw ESignalError("expected an " + std::string(protocol) + ' ' + std::string(key) + " (00 to " + range +
                           ", then 00 00 00), found " + Quoted(text));
    }
    return value;
}

std::vector<TDecodedRow> ReadParsed(const TSignal& signal) {
    const std::string_view protocol = Required(signal, "protocol");
    if (protocol != "RC5" && protocol != "RC5X")
        throw ESignalError("expected protocol RC5 or RC5X, found " + std::string(protocol));
    const bool extended = protocol == "RC5X";
    TDecodedRow row;
    row.System = static_cast<std::uint16_t>(HexField(signal, "address", MaxSystem, protocol));
    // RC5X allows commands up to MaxCommand and RC5 up to 0x3F; RC5X then sets bit 6, so a stored
    // 0x05 and a stored 0x45 both read as 0x45.
    const unsigned command = HexField(signal, "command", extended ? MaxCommand : LowCommandBits, protocol);
    row.Command = static_cast<std::uint16_t>(extended ? (command | ExtendedCommandBit) : command);
    return {row};
}

std::vector<TDecodedRow> ReadRaw(const TSignal& signal) {
    const std::string_view frequency = Required(signal, "frequency");
    const std::optional<std::uint32_t> hertz = Whole<std::uint32_t>(frequency);
    // The frequency and duty cycle are only checked; decoding uses just the data durations, so any
    // carrier in range reads.
    if (!hertz || *hertz < MinFrequencyHz || *hertz > MaxFrequencyHz)
        throw ESignalError("expected a frequency of " + std::to_string(MinFrequencyHz) + " to " +
                           std::to_string(MaxFrequencyHz) + " Hz, found " + Quoted(frequency));

    const std::string_view dutyCycle = Required(signal, "duty_cycle");
    const std::optional<double> duty = Whole<double>(dutyCycle);
    if (!duty || !std::isfinite(*duty) || *duty <= 0 || *duty > 1)
        throw ESignalError("expected a duty cycle above 0 and at most 1, found " + Quoted(dutyCycle));

    const std::vector<std::string_view> values = Words(Required(signal, "data"));
    std::vector<TPlacedDuration> durations;
    durations.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<std::uint32_t> microseconds = ParseMicroseconds(values[i]);
        if (!microseconds)
            throw EDecodeError("value", i + 1, "expected a whole number of microseconds, found " + Quoted(values[i]));
        // Each value's place is its position in data, from 1, and errors in this loop name it as
        // "value N".
        durations.push_back({*microseconds, i + 1});
    }
    return DecodeDurations(durations, "value");
}

std::vector<TDecodedRow> ReadSignal(const TSignal& signal) {
    const std::string_view type = Required(signal, "type");
    // Types are compared exactly, so "Parsed" or "RAW" reach the error.
    if (type == "parsed") return ReadParsed(signal);
    if (type == "raw") return ReadRaw(signal);
    throw ESignalError("expected \"type: parsed\" or \"type: raw\", found " + Quoted("type: " + std::string(type)));
}

}  // namespace

std::string FlipperFileBegin() {
    return "Filetype: " + std::string(SignalsFileType) + "\nVersion: " + std::string(FileVersion) + '\n';
}

std::string FlipperSignal(std::string_view name, std::span<const TCodeRow> rows) {
    CheckName(name);
    // Flipper opens every signal it saves with an empty comment, "# ".
    std::string out = "# \nname: ";
    out += name;
    out += '\n';
    // One frame gives a parsed block built from that frame's row; zero or several frames give raw
    // data from all rows.
    const auto frames = std::count_if(rows.begin(), rows.end(), MakesFrame);
    if (frames == 1)
        AppendParsed(out, *std::find_if(rows.begin(), rows.end(), MakesFrame));
    else
        AppendRaw(out, rows);
    return out;
}

std::vector<TReadCode> ReadFlipperFile(std::string_view text) {
    std::size_t endLine = 0;
    const std::vector<TEntry> entries = KeyLines(text, endLine);
    // The first key line must be the file type, with either type name accepted, and the second
    // must be the version; comment and blank lines may come before them.
    ExpectHeaderLine(entries, 0, endLine, "Filetype", SignalsFileType, LibraryFileType);
    ExpectHeaderLine(entries, 1, endLine, "Version", FileVersion);

    std::vector<TReadCode> codes;
    // subspan(2) runs only after both header checks have passed, so at least two entries exist.
    for (const TSignal& signal : Signals(std::span(entries).subspan(2))) {
        TReadCode code;
        // The name is copied because the signal's view points into text.
        code.Name = std::string(signal.Name);
        code.Line = signal.Line;
        std::optional<std::string> error;
        // ESignalError and EDecodeError from one signal are kept with that signal, and the
        // following signals still read; other exceptions propagate.
        try {
            code.Rows = ReadSignal(signal);
        } catch (const ESignalError& e) {
            error = e.what();
        } catch (const EDecodeError& e) {
            error = e.what();
        }
        if (error) code.Error = "line " + std::to_string(signal.Line) + ": signal '" + code.Name + "': " + *error;
        codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace tovelka
