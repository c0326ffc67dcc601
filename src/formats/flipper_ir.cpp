/*
 * Writes codes as a Flipper Zero .ir signals file and reads signal or library files back. A code
 * with exactly one frame-making row becomes a parsed RC5 or RC5X signal, with address and command
 * as four-byte little-endian hexadecimal fields. A code with more such rows becomes raw durations
 * at the Pronto carrier. The reader checks a two-line header, groups the key lines after each
 * "name:" into a TSignal and reads the group when the next name or the end arrives, so a signal's
 * fields may come in any order. Errors within a signal stay with that signal through
 * ReadNamedCode; header and line-shape errors stop the reading.
 */
#include "formats/flipper_ir.h"

#include "codegen/hex.h"
#include "codegen/rc5_encoder.h"
#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"
#include "text/printable_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tovelka::formats {
namespace {

// Begin writes this type, and the reader accepts it or LibraryFileType as the first header line.
constexpr std::string_view SignalsFileType = "IR signals file";
// Flipper's universal remote libraries: the same layout under another type.
constexpr std::string_view LibraryFileType = "IR library file";
constexpr std::string_view FileVersion = "1";
// Flipper prints its floats with "%f"; 0.33 is the duty cycle it uses for RC5.
constexpr std::string_view DutyCycleText = "0.330000";
// Command bit 6 is the inverted field bit of an RC5 frame; Flipper names it
// by the protocol (RC5X when set) and keeps the low six bits as the command.
constexpr std::uint16_t ExtendedCommandBit = 0x40;
// RC5 commands reach 0x3F; RC5X adds ExtendedCommandBit to these bits.
constexpr std::uint16_t LowCommandBits = 0x3F;

// ---- Writing

bool MakesFrame(const TCodeRow& row) {
    return row.Enabled && IsInRange(row.System, row.Command, row.Delay);
}

struct TFrames {
    std::size_t Count = 0;
    TCodeRow First;
};

// Count chooses between parsed (1) and raw (2 or more) output; First is the row a parsed signal is
// written from.
TFrames FramesOf(const TRowSequence& rows) {
    TFrames frames;
    rows.ForEach([&](const TCodeRow& row) {
        if (!MakesFrame(row)) return;
        if (frames.Count++ == 0) frames.First = row;
    });
    return frames;
}

// Flipper's 4-byte fields hold a 32-bit number, low byte first.
void AppendHexField(std::string& out, std::string_view key, unsigned value) {
    // Example: system 5 is written as address: 05 00 00 00.
    out += key;
    out += ": ";
    AppendHexByte(out, value);
    out += " 00 00 00\n";
}

class TFlipperWriter : public TCodeWriter {
public:
    void Begin(TTextSink& out) override {
        out.Write("Filetype: " + std::string(SignalsFileType) + "\nVersion: " + std::string(FileVersion) + '\n');
    }

    void Check(std::string_view, const TRowSequence& rows) override {
        // Only raw signals are limited; a single frame is written parsed and has no durations to
        // count.
        if (FramesOf(rows).Count < 2) return;
        const std::size_t timings = DurationCount(rows);
        if (timings > FlipperMaxTimings)
            throw EFormatRefused("the code has " + std::to_string(timings) + " durations; Flipper loads at most " +
                                 std::to_string(FlipperMaxTimings) + " in a raw signal");
    }

    TWriteNotes Code(std::string_view name, const TRowSequence& rows, TTextSink& out) override {
        const TFrames frames = FramesOf(rows);
        TPieceWriter piece(out);
        // A code without frames becomes a comment line and is reported as NoFrame.
        if (frames.Count == 0) {
            piece << "# " << name << ": no frame\n";
            piece.Finish();
            return {.NoFrame = true};
        }
        // Flipper opens every signal it saves with an empty comment, "# ".
        piece << "# \nname: " << name << '\n';
        if (frames.Count == 1) {
            const TCodeRow& row = frames.First;
            // Example: command 0x45 has bit 0x40 set, so it is written as RC5X with command 05 00
            // 00 00; the reader puts the bit back.
            piece << ((row.Command & ExtendedCommandBit) ? "type: parsed\nprotocol: RC5X\n"
                                                         : "type: parsed\nprotocol: RC5\n");
            AppendHexField(piece.Text(), "address", row.System);
            AppendHexField(piece.Text(), "command", row.Command & LowCommandBits);
        } else {
            piece << "type: raw\nfrequency: " << std::to_string(ProntoCarrierHz) << "\nduty_cycle: " << DutyCycleText
                  << "\ndata:";
            // Raw durations are unsigned and separated by spaces, with marks and spaces told apart
            // only by position.
            ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t) {
                piece << ' ' << std::to_string(microseconds);
                piece.Flush();
            });
            piece << '\n';
        }
        piece.Finish();
        return {};
    }
};

// Printable text: no control byte and well-formed UTF-8, and no blank at
// either end, which Flipper's reader would drop.
std::optional<std::string> NameRefusal(std::string_view name) {
    // Comparing the trimmed size finds a blank at either end; an empty name is refused.
    if (!name.empty() && Trimmed(name).size() == name.size() && IsPrintableText(name)) return std::nullopt;
    return std::string("a Flipper signal name is printable text without a blank at either end");
}

// ---- Reading

// A line that holds a key, trimmed of blanks (and of the CR of a CR LF end).
struct TEntry {
    std::size_t Line = 0;
    std::string Key;
    std::string Value;
    // The whole trimmed line, quoted in header errors.
    std::string Text;
};

struct TSignal {
    std::string Name;
    // The line of "name:", where the code's errors and warnings are placed.
    std::size_t Line = 0;
    std::vector<TEntry> Fields;  // the lines after the name, up to the next name
};

// What keeps one signal from reading; the reader adds the line and name.
class ESignalError : public EQuotingError {
public:
    using EQuotingError::EQuotingError;
};

// A key may appear at most once in a signal; an absent key gives nullopt.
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

std::string Required(const TSignal& signal, std::string_view key) {
    const std::optional<TEntry> entry = Field(signal, key);
    if (!entry) throw ESignalError("expected a " + Quoted(std::string(key) + ": ...") + " line, found none");
    return entry->Value;
}

// The whole text must parse, so 12ab or an empty string gives nullopt.
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A hexadecimal digit pair; either case.
std::optional<unsigned> HexByte(std::string_view text) {
    // Exactly two hexadecimal digits; a sign or a 0x prefix fails from_chars or the size check.
    if (text.size() != 2) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + 2, value, 16);
    if (error != std::errc() || end != text.data() + 2) return std::nullopt;
    return value;
}

// A 4-byte field of a parsed signal, at most max. protocol names the
// protocol in the message.
unsigned HexField(const TSignal& signal, std::string_view key, unsigned max, std::string_view protocol) {
    const std::string text = Required(signal, key);
    const std::vector<std::string_view> bytes = Words(text);
    std::uint32_t value = 0;
    bool valid = bytes.size() == 4;
    for (std::size_t i = 0; valid && i < bytes.size(); ++i) {
        const std::optional<unsigned> byte = HexByte(bytes[i]);
        valid = byte.has_value();
        if (valid) value |= *byte << (8 * i);
    }
    if (!valid)
        throw ESignalError("expected " + std::string(key) + " as 4 hexadecimal bytes such as \"05 00 00 00\", found " +
                           Quoted(text));
    if (value > max) {
        std::string range;
        AppendHexByte(range, max);
        throw ESignalError("expected an " + std::string(protocol) + ' ' + std::string(key) + " (00 to " + range +
                           ", then 00 00 00), found " + Quoted(text));
    }
    return value;
}

std::vector<TDecodedRow> ReadParsed(const TSignal& signal) {
    const std::string protocol = Required(signal, "protocol");
    if (protocol != "RC5" && protocol != "RC5X")
        throw ESignalError("expected protocol RC5 or RC5X, found " + protocol);
    const bool extended = protocol == "RC5X";
    TDecodedRow row;
    row.System = static_cast<std::uint16_t>(HexField(signal, "address", MaxSystem, protocol));
    // RC5 allows only the low six bits. RC5X allows up to MaxCommand and sets bit 0x40, so RC5X
    // command 05 reads as 0x45, the inverse of the writer.
    const unsigned command = HexField(signal, "command", extended ? MaxCommand : LowCommandBits, protocol);
    row.Command = static_cast<std::uint16_t>(extended ? (command | ExtendedCommandBit) : command);
    return {row};
}

void ReadRaw(const TSignal& signal, const TReaderOptions& options, TReadCode& code) {
    const std::string frequency = Required(signal, "frequency");
    const std::optional<std::uint32_t> hertz = Whole<std::uint32_t>(frequency);
    // The frequency is checked only for its range; the data is read as microseconds whatever the
    // carrier.
    if (!hertz || *hertz < FlipperMinFrequency || *hertz > FlipperMaxFrequency)
        throw ESignalError("expected a frequency of " + std::to_string(FlipperMinFrequency) + " to " +
                           std::to_string(FlipperMaxFrequency) + " Hz, found " + Quoted(frequency));

    const std::string dutyCycle = Required(signal, "duty_cycle");
    const std::optional<double> duty = Whole<double>(dutyCycle);
    // from_chars also accepts inf and nan, hence the isfinite test; the duty cycle is checked but
    // not kept.
    if (!duty || !std::isfinite(*duty) || *duty <= 0 || *duty > 1)
        throw ESignalError("expected a duty cycle above 0 and at most 1, found " + Quoted(dutyCycle));

    const std::string data = Required(signal, "data");
    TCaptureReading reading("value", options);
    std::size_t place = 0;
    std::string_view rest = data;
    // Places count from 1 in the order of the words; the end is reported one place past the last.
    for (std::string_view value = NextWord(rest); !value.empty(); value = NextWord(rest)) {
        ++place;
        const std::optional<std::uint32_t> microseconds = ParseMicroseconds(value);
        if (!microseconds)
            throw EDecodeError("value", place, "expected a whole number of microseconds, found " + Quoted(value));
        reading.Add({*microseconds, place});
    }
    reading.Finish(place + 1, "the end of the durations");
    reading.TakeInto(code);
}

void ReadSignal(const TSignal& signal, const TReaderOptions& options, TReadCode& code) {
    const std::string type = Required(signal, "type");
    if (type == "parsed") {
        code.Rows = ReadParsed(signal);
        return;
    }
    if (type == "raw") return ReadRaw(signal, options, code);
    throw ESignalError("expected \"type: parsed\" or \"type: raw\", found " + Quoted("type: " + type));
}

TReadCode ReadCode(const TSignal& signal, const TReaderOptions& options) {
    // ESignalError or EDecodeError stay with the signal.
    return ReadNamedCode(signal.Name, signal.Line, "signal",
                         [&](TReadCode& code) { ReadSignal(signal, options, code); });
}

class TFlipperReader : public TCodeReader {
public:
    explicit TFlipperReader(const TReaderOptions& options) : options_(options) {}

    // Lines starting with '#' are skipped, including the empty comment Flipper puts before each
    // signal.
    void Line(std::string_view text, std::size_t number, const TReadSink& sink) override {
        const std::string_view line = Trimmed(text);
        if (line.empty() || line.front() == '#') return;
        const std::size_t colon = line.find(':');
        // The key ends at the first colon, so name: a:b gives the name a:b.
        const std::string_view key = colon == std::string_view::npos ? std::string_view() : Trimmed(line.substr(0, colon));
        if (key.empty())
            throw EDecodeError("line", number, "expected \"key: value\" or a \"#\" comment, found " + Quoted(line));
        TEntry entry{number, std::string(key), std::string(Trimmed(line.substr(colon + 1))), std::string(line)};

        // The first two key lines must be the header, in order, before any signal.
        if (headerLines_ < 2) {
            ExpectHeader(&entry, number);
            ++headerLines_;
        } else if (entry.Key == "name") {
            Give(sink);
            signal_ = TSignal{entry.Value, number, {}};
        } else if (!signal_) {
            throw EDecodeError("line", number, "expected \"name: ...\" to begin a signal, found " + Quoted(line));
        } else {
            signal_->Fields.push_back(std::move(entry));
        }
    }

    void End(std::size_t linesRead, const TReadSink& sink) override {
        // A text that ends inside the header is reported one line past its end.
        if (headerLines_ < 2) ExpectHeader(nullptr, linesRead + 1);
        Give(sink);
    }

private:
    // The first key line is the file type, the second the version.
    void ExpectHeader(const TEntry* entry, std::size_t number) const {
        const bool type = headerLines_ == 0;
        const std::string_view key = type ? "Filetype" : "Version";
        const std::string_view value = type ? SignalsFileType : FileVersion;
        const std::string expected = "expected " + Quoted(std::string(key) + ": " + std::string(value)) + ", found ";
        if (!entry) throw EDecodeError("line", number, expected + "the end of the text");
        // The library type is accepted only for Filetype; Version must be exactly 1.
        const bool accepted = entry->Value == value || (type && entry->Value == LibraryFileType);
        if (entry->Key != key || !accepted) throw EDecodeError("line", number, expected + Quoted(entry->Text));
    }

    void Give(const TReadSink& sink) {
        if (!signal_) return;
        sink(ReadCode(*signal_, options_));
        signal_.reset();
    }

    TReaderOptions options_;
    int headerLines_ = 0;
    std::optional<TSignal> signal_;
};

bool HasShape(std::string_view line) {
    // Recognises the file by its first line, leading blanks allowed.
    return Trimmed(line).starts_with("Filetype:");
}

}  // namespace

// The format joins the writer, the reader and the shape test above, and refuses names by
// NameRefusal.
const TFormat FlipperIrFormat{
    .Name = "flipper",
    .Summary = "a Flipper Zero .ir file: one frame as a parsed RC5/RC5X signal, any other code as raw microseconds",
    .Example = "Filetype: IR signals file / ... / protocol: RC5 / ...",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {.Refusal = NameRefusal},
    .MakeWriter = WriterOf<TFlipperWriter>,
    .HasShape = HasShape,
    .MakeReader = ReaderOf<TFlipperReader>,
    .ReadCapped = true,
};

}  // namespace tovelka::formats
