#include "formats/global_cache.h"

#include "codegen/rc5_encoder.h"
#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace tovelka::formats {
namespace {

constexpr std::string_view Command = "sendir";
// What a Global Caché device accepts: a carrier of 15 to 500 kHz, a code sent
// 1 to 50 times, durations of 1 to 65535 periods.
constexpr std::uint32_t LowestFrequency = 15000;
constexpr std::uint32_t HighestFrequency = 500000;
constexpr std::uint32_t MostRepeats = 50;
constexpr std::uint32_t LongestDuration = 0xFFFF;
// The compressed form names the first 15 different pairs A to O.
constexpr std::size_t MostLetters = 15;
constexpr std::size_t HeaderValues = 6;

class TGlobalCacheWriter : public TCodeWriter {
public:
    void Check(std::string_view, const TRowSequence&) override {}

    TWriteNotes Code(std::string_view, const TRowSequence& rows, TTextSink& out) override {
        TPieceWriter piece(out);
        piece << "sendir,1:1,1," << std::to_string(ProntoCarrierHz) << ",1,1";
        std::vector<std::uint16_t> words;
        rows.ForEach([&](const TCodeRow& row) {
            if (!row.Enabled) return;
            words.clear();
            AppendRC5ProntoWords(words, row.Toggle, row.System, row.Command, row.Delay);
            for (const std::uint16_t word : words) piece << ',' << std::to_string(word);
            piece.Flush();
        });
        piece << '\n';
        piece.Finish();
        return {};
    }
};

std::optional<std::uint32_t> Decimal(std::string_view digits) {
    std::uint32_t value = 0;
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits.front()))) return std::nullopt;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::string Found(std::optional<std::string_view> field) {
    return field ? Quoted(*field) : "the end of the line";
}

// The values of a line's header, one to a comma.
class THeaderCursor {
public:
    explicit THeaderCursor(std::string_view text) : rest_(text) {}

    // The next comma-separated field without its blanks; nullopt at the end.
    std::optional<std::string_view> Next() {
        if (ended_) return std::nullopt;
        const std::size_t comma = rest_.find(',');
        const std::string_view field = Trimmed(rest_.substr(0, comma));
        if (comma == std::string_view::npos) {
            ended_ = true;
            rest_ = {};
        } else {
            rest_.remove_prefix(comma + 1);
        }
        return field;
    }
    // What follows the fields read, and whether there is any.
    std::string_view Rest() const { return rest_; }
    bool Ended() const { return ended_; }

private:
    std::string_view rest_;
    bool ended_ = false;
};

struct THeader {
    std::uint32_t Frequency = 0;
    std::uint32_t Repeats = 1;
    std::uint32_t Offset = 1;
};

std::uint32_t HeaderNumber(std::optional<std::string_view> field, std::size_t value, std::uint32_t lowest,
                           std::uint32_t highest, const std::string& what) {
    const std::optional<std::uint32_t> number = field ? Decimal(*field) : std::nullopt;
    if (!number || *number < lowest || *number > highest)
        throw EDecodeError("value", value, "expected " + what + ", found " + Found(field));
    return *number;
}

bool IsModuleAndConnector(std::string_view field) {
    const std::size_t colon = field.find(':');
    return colon != std::string_view::npos && Decimal(field.substr(0, colon)) && Decimal(field.substr(colon + 1));
}

THeader ReadHeader(THeaderCursor& cursor) {
    const std::optional<std::string_view> command = cursor.Next();
    if (command != Command) throw EDecodeError("value", 1, "expected \"sendir\", found " + Found(command));
    const std::optional<std::string_view> address = cursor.Next();
    if (!address || !IsModuleAndConnector(*address))
        throw EDecodeError("value", 2, "expected the module and connector (as \"1:1\"), found " + Found(address));
    HeaderNumber(cursor.Next(), 3, 0, 0xFFFF, "the id (0 to 65535)");
    THeader header;
    header.Frequency = HeaderNumber(cursor.Next(), 4, LowestFrequency, HighestFrequency,
                                    "the carrier frequency in Hz (15000 to 500000)");
    header.Repeats = HeaderNumber(cursor.Next(), 5, 1, MostRepeats, "the number of times to send (1 to 50)");
    const std::optional<std::string_view> offset = cursor.Next();
    // Its upper limit, the number of durations, is known at the end.
    header.Offset = HeaderNumber(offset, 6, 1, std::numeric_limits<std::uint32_t>::max(),
                                 "the repeat offset (an odd number from 1)");
    if (header.Offset % 2 == 0)
        throw EDecodeError("value", 6, "expected the repeat offset (an odd number from 1), found " + Found(offset));
    return header;
}

// Where a walk over the durations begins: a position of the text, the
// number of its value and how many durations come before it.
struct TWalkStart {
    std::size_t Position = 0;
    std::size_t Value = HeaderValues + 1;
    std::size_t Count = 0;
};

// The durations of a sendir line in periods, a number each or a letter A to
// O for the two of a pair written before it: the first 15 different pairs
// written out are A to O, in order, as Global Caché and IrScrutinizer
// compress a code. A letter follows a value without a comma ("22,65BB,22").
class TDurationValues {
public:
    TDurationValues(std::string_view text, std::size_t repeatOffset) : text_(text), offset_(repeatOffset) {}

    // Reads the durations from start on, giving each with its value number.
    // Returns where the line ends: its number of durations and the number
    // its next value would have.
    template <class TVisit>
    TWalkStart Walk(TWalkStart start, TVisit&& visit) {
        std::size_t at = start.Position;
        std::size_t value = start.Value;
        std::size_t count = start.Count;
        std::optional<std::uint16_t> mark;
        while (true) {
            // A field is a number, letters or both, with blanks around.
            while (at < text_.size() && IsBlank(text_[at])) ++at;
            const std::size_t fieldStart = at;
            std::size_t digitsEnd = at;
            while (digitsEnd < text_.size() && std::isdigit(static_cast<unsigned char>(text_[digitsEnd]))) ++digitsEnd;
            std::size_t lettersEnd = digitsEnd;
            while (lettersEnd < text_.size() && text_[lettersEnd] >= 'A' && text_[lettersEnd] <= 'O') ++lettersEnd;
            std::size_t next = lettersEnd;
            while (next < text_.size() && IsBlank(text_[next])) ++next;
            if (lettersEnd == fieldStart || (next < text_.size() && text_[next] != ',')) {
                const std::size_t comma = std::min(text_.find(',', fieldStart), text_.size());
                throw EDecodeError(
                    "value", value,
                    (count % 2 == 1 ? "expected the space of the pair begun at value " + std::to_string(value - 1) +
                                          ", a duration in carrier periods"
                                    : std::string("expected a duration in carrier periods or a letter A to O")) +
                        ", found " +
                        (fieldStart == text_.size() ? std::string("the end of the line")
                                                    : Quoted(Trimmed(text_.substr(fieldStart, comma - fieldStart)))));
            }
            if (digitsEnd > fieldStart) {
                const std::string_view digits = text_.substr(fieldStart, digitsEnd - fieldStart);
                const std::optional<std::uint32_t> periods = Decimal(digits);
                if (!periods || *periods == 0 || *periods > LongestDuration)
                    throw EDecodeError("value", value,
                                       "expected a duration in carrier periods (1 to 65535), found " + Quoted(digits));
                NoteStart(fieldStart, value, count);
                visit(static_cast<std::uint16_t>(*periods), value);
                if (count % 2 == 0)
                    mark = static_cast<std::uint16_t>(*periods);
                else
                    Define({*mark, static_cast<std::uint16_t>(*periods)});
                ++count;
                ++value;
            }
            for (std::size_t letterAt = digitsEnd; letterAt < lettersEnd; ++letterAt) {
                const char letter = text_[letterAt];
                const std::size_t index = static_cast<std::size_t>(letter - 'A');
                if (count % 2 == 1)
                    throw EDecodeError("value", value,
                                       "expected the space of the pair begun at value " + std::to_string(value - 1) +
                                           ", found the letter " + letter + ", which stands for a whole pair");
                if (index >= pairs_.size())
                    throw EDecodeError("value", value,
                                       "expected a duration or the letter of a pair written before it (" +
                                           LettersDefined() + "), found " + letter);
                NoteStart(letterAt, value, count);
                visit(pairs_[index].first, value);
                visit(pairs_[index].second, value);
                count += 2;
                ++value;
            }
            at = next;
            if (at == text_.size()) break;
            ++at;  // the comma
        }
        if (count % 2 == 1)
            throw EDecodeError("value", value,
                               "expected the space of the pair begun at value " + std::to_string(value - 1) +
                                   ", found the end of the line (durations come in pairs)");
        return {text_.size(), value, count};
    }

    // Where duration number offset (from 1) begins, once walked over.
    std::optional<TWalkStart> RepeatStart() const { return repeatStart_; }

private:
    std::string LettersDefined() const {
        if (pairs_.empty()) return "none yet";
        if (pairs_.size() == 1) return "A";
        return std::string("A to ") + static_cast<char>('A' + pairs_.size() - 1);
    }

    void NoteStart(std::size_t at, std::size_t value, std::size_t count) {
        if (count + 1 == offset_ && !repeatStart_) repeatStart_ = TWalkStart{at, value, count};
    }

    void Define(std::pair<std::uint16_t, std::uint16_t> pair) {
        if (pairs_.size() == MostLetters) return;
        for (const auto& defined : pairs_)
            if (defined == pair) return;
        pairs_.push_back(pair);
    }

    std::string_view text_;
    std::size_t offset_;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> pairs_;
    std::optional<TWalkStart> repeatStart_;
};

// A duration in periods of the line's carrier, in microseconds: at our own
// carrier as every format times a Pronto word, so our lines read back
// exactly; at any other, to the nearest microsecond.
std::uint32_t MicrosecondsOf(std::uint16_t periods, std::uint32_t frequency) {
    if (frequency == static_cast<std::uint32_t>(ProntoCarrierHz)) return MicrosecondsOfPeriods(periods);
    return static_cast<std::uint32_t>((std::uint64_t{periods} * 2000000 + frequency) / (2 * std::uint64_t{frequency}));
}

// A line's durations, read straight into frames: the line is held, its
// durations a piece at a time. A code sent N times is read as sent: the
// durations, then N - 1 times those from the repeat offset on.
struct TDecodeSendirLine {
    static void Read(std::string_view line, const TReaderOptions& options, TReadCode& code) {
        code.PlaceName = "value";
        const std::string_view text = Trimmed(line);
        THeaderCursor cursor(text);
        const THeader header = ReadHeader(cursor);
        if (cursor.Ended())
            throw EDecodeError("value", HeaderValues + 1,
                               "expected a duration in carrier periods, found the end of the line");
        const std::string_view durations = cursor.Rest();
        TCaptureReading reading("value", options);
        const auto add = [&](std::uint16_t periods, std::size_t value) {
            reading.Add({MicrosecondsOf(periods, header.Frequency), value});
        };
        TDurationValues values(durations, header.Offset);
        const TWalkStart end = values.Walk(TWalkStart{}, add);
        const std::size_t count = end.Count;
        if (header.Offset > count)
            throw EDecodeError("value", 6,
                               "expected the repeat offset (an odd number from 1 to " + std::to_string(count) +
                                   ", the number of durations), found " + std::to_string(header.Offset));
        for (std::uint32_t again = 1; again < header.Repeats; ++again) values.Walk(*values.RepeatStart(), add);
        reading.Finish(end.Value, "the end of the line");
        reading.TakeInto(code);
    }
};

// The command's name and a comma: no other format's line begins so.
bool HasShape(std::string_view line) {
    return Trimmed(line).starts_with("sendir,");
}

}  // namespace

const TFormat GlobalCacheFormat{
    .Name = "gc",
    .Summary = "a Global Cache sendir command, in periods of the 37010 Hz carrier",
    .Example = "sendir,1:1,1,37010,1,1,33,33,66,33,...,33,925",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "65535"},
    .Names = {},
    .MakeWriter = WriterOf<TGlobalCacheWriter>,
    .HasShape = HasShape,
    .CodePerLine = true,
    .MakeReader = ReaderOf<TLinePerCodeReader<TDecodeSendirLine>>,
};

}  // namespace tovelka::formats
