#include "codegen/rc5_decoder.h"

#include "codegen/code_line.h"
#include "codegen/hex.h"
#include "codegen/rc5_encoder.h"
#include "codegen/rc5_frame_reader.h"
#include "codegen/rc5_timing.h"

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace tovelka {

namespace {

constexpr std::string_view MarkWordText = "01 00";
constexpr std::string_view MarkWordWithSpace = "01 00 ";
constexpr std::size_t MarkWordsPerBlock = InternalMarkWordsPerHalfBit - 1;

const std::string& MarkWordBlock() {
    static const std::string block = [] {
        std::string text;
        for (std::size_t i = 0; i < MarkWordsPerBlock; ++i) text += MarkWordWithSpace;
        return text;
    }();
    return block;
}

// Walks the tokens of a code line in order. Tokens are separated by single
// spaces, so two spaces in a row, or a trailing space, give an empty token.
// Positions count from 1, as a reader counts tokens.
class TTokenCursor {
public:
    explicit TTokenCursor(std::string_view line) : line_(line) {}

    // The position the next token has (or would have, at the end).
    std::size_t NextPosition() const { return taken_ + 1; }

    // The next token, or nullopt at the end of the line.
    std::optional<std::string_view> Next() {
        if (next_ == std::string_view::npos) return std::nullopt;
        const std::size_t space = line_.find(' ', next_);
        const std::string_view token = line_.substr(next_, space - next_);
        next_ = space == std::string_view::npos ? space : space + 1;
        ++taken_;
        return token;
    }

    // Takes mark words "01 00" as long as they come; returns how many it
    // took. The internal layout is mostly these, so they are compared in
    // blocks rather than read token by token: a block is as long as the
    // generator's shortest run, so its runs (63 or 127 words) take one or
    // two blocks and a word.
    std::size_t SkipMarkWords() {
        constexpr std::size_t BlockBytes = MarkWordsPerBlock * MarkWordWithSpace.size();
        std::size_t count = 0;
        while (MarkWordIsNext()) {
            const bool wholeBlock = line_.size() - next_ >= BlockBytes &&
                                    std::memcmp(line_.data() + next_, MarkWordBlock().data(), BlockBytes) == 0;
            const std::size_t words = wholeBlock ? MarkWordsPerBlock : 1;
            next_ += words * MarkWordWithSpace.size();
            if (next_ > line_.size()) next_ = std::string_view::npos;  // the word ended the line
            taken_ += 2 * words;
            count += words;
        }
        return count;
    }

private:
    bool MarkWordIsNext() const {
        if (next_ == std::string_view::npos || line_.size() - next_ < MarkWordText.size()) return false;
        const char* at = line_.data() + next_;
        return std::memcmp(at, MarkWordText.data(), MarkWordText.size()) == 0 &&
               (line_.size() - next_ == MarkWordText.size() || at[MarkWordText.size()] == ' ');
    }

    std::string_view line_;
    std::size_t next_ = 0;  // start of the next token; npos when none is left
    std::size_t taken_ = 0;
};

std::string Describe(std::optional<std::string_view> token) {
    if (!token) return "the end of the line";
    if (token->empty()) return "an empty token";
    constexpr std::size_t Shown = 16;  // a pasted line without spaces is one huge token
    if (token->size() > Shown) return "\"" + std::string(token->substr(0, Shown)) + "...\"";
    return "\"" + std::string(*token) + "\"";
}

[[noreturn]] void Fail(std::size_t position, std::optional<std::string_view> token, const std::string& expected) {
    throw EDecodeError(position, "expected " + expected + ", found " + Describe(token));
}

// The value of every character as a hexadecimal digit, -1 for a non-digit.
constexpr std::array<signed char, 256> HexDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i) values['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) values['A' + i] = values['a' + i] = static_cast<signed char>(10 + i);
    return values;
}();

std::optional<unsigned> HexValue(std::string_view token, std::size_t digits) {
    if (token.size() != digits) return std::nullopt;
    unsigned value = 0;
    for (const char c : token) {
        const int digit = HexDigitValues[static_cast<unsigned char>(c)];
        if (digit < 0) return std::nullopt;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return value;
}

// A token of `digits` hexadecimal digits, already taken from the cursor.
unsigned ToHex(const std::optional<std::string_view>& token, std::size_t position, std::size_t digits,
               std::string_view what) {
    if (token)
        if (const std::optional<unsigned> value = HexValue(*token, digits)) return *value;
    Fail(position, token, std::string(what) + " (" + std::to_string(digits) + " hexadecimal digits)");
}

unsigned ReadHex(TTokenCursor& tokens, std::size_t digits, std::string_view what) {
    const std::size_t position = tokens.NextPosition();
    return ToHex(tokens.Next(), position, digits, what);
}

struct TLeadOutDelay {
    std::uint32_t Delay = 0;
    bool Saturated = false;
};

// --- Pronto layout -----------------------------------------------------

// One half-bit as the generator writes it, in carrier-word x period units:
// a lead-out of any carrier, as periods x carrier word, that is no longer
// than this is no pause at all.
constexpr std::uint64_t HalfBitCarrierUnits = std::uint64_t{HalfBitCycles} * OwnCarrierWord;

TLeadOutDelay ProntoDelay(unsigned leadOut, unsigned carrierWord) {
    if (carrierWord == OwnCarrierWord) return {DelayOfProntoLeadOut(leadOut), leadOut == SaturatedLeadOut};
    // Another tool's carrier: the lead-out's duration, to the nearest
    // millisecond; one half-bit or less is no pause after the frame at all.
    const double milliseconds = leadOut * (carrierWord * MicrosecondsPerCarrierUnit) / 1000.0;
    if (leadOut == SaturatedLeadOut) return {static_cast<std::uint32_t>(std::floor(milliseconds)), true};
    if (std::uint64_t{leadOut} * carrierWord <= HalfBitCarrierUnits) return {0, false};
    return {static_cast<std::uint32_t>(std::llround(milliseconds)), false};
}

// One half-bit in periods of the carrier: marks and spaces of any carrier
// are measured by the one rule for microseconds.
double PeriodsPerHalfBit(unsigned carrierWord) {
    return HalfBitMicroseconds / (carrierWord * MicrosecondsPerCarrierUnit);
}

int ProntoHalfBits(unsigned word, unsigned carrierWord) {
    return HalfBitsOfRun(word, PeriodsPerHalfBit(carrierWord));
}

std::string ProntoRunExpectation(const char* run, unsigned carrierWord) {
    std::string carrier;
    AppendHexWord(carrier, carrierWord);
    return std::string("a ") + run + " of 1 or 2 RC5 half-bits (" + AcceptedRunText(PeriodsPerHalfBit(carrierWord)) +
           " periods of carrier " + carrier + ")";
}

struct TProntoHeader {
    unsigned CarrierWord = 0;
    std::size_t Pairs = 0;  // once and repeat sequence together
};

// Token 1, "0000", is already known.
TProntoHeader ReadProntoHeader(TTokenCursor& tokens) {
    TProntoHeader header;
    const std::size_t carrierAt = tokens.NextPosition();
    const std::optional<std::string_view> carrier = tokens.Next();
    header.CarrierWord = ToHex(carrier, carrierAt, 4, "the carrier word");
    if (header.CarrierWord == 0) Fail(carrierAt, carrier, "a carrier word other than 0000");
    const unsigned oncePairs = ReadHex(tokens, 4, "the pair count of the once sequence");
    const unsigned repeatPairs = ReadHex(tokens, 4, "the pair count of the repeat sequence");
    header.Pairs = std::size_t{oncePairs} + repeatPairs;

    // Every burst word must be one before the counts can be checked.
    std::size_t words = 0;
    for (std::size_t position = tokens.NextPosition(); const auto token = tokens.Next(); ++position) {
        if (token->empty()) continue;
        ToHex(token, position, 4, "a burst word");
        ++words;
    }
    if (words != 2 * header.Pairs)
        throw EDecodeError(3, "expected pair counts that match the body's " + std::to_string(words) +
                                  " burst words, found " + std::to_string(oncePairs) + " + " +
                                  std::to_string(repeatPairs) + " pairs (" + std::to_string(2 * header.Pairs) +
                                  " words)");
    return header;
}

TDecodedLine ReadProntoLine(std::string_view line) {
    TTokenCursor headerTokens(line);
    headerTokens.Next();
    const TProntoHeader header = ReadProntoHeader(headerTokens);

    // The once and the repeat sequence are read as one: a device plays
    // them back to back.
    TTokenCursor tokens(line);
    for (int i = 0; i < 4; ++i) tokens.Next();
    TRC5FrameReader frames;
    bool spaceNext = false;
    bool leadOutNext = false;
    std::size_t pairStart = 0;
    for (std::size_t position = tokens.NextPosition(); const auto token = tokens.Next(); ++position) {
        if (token->empty()) {
            if (spaceNext) frames.FailCutShort(position, pairStart, "an empty token");
            frames.AddEmptyRowCode(position);
            continue;
        }
        const unsigned word = *HexValue(*token, 4);
        if (!spaceNext) {
            const int mark = ProntoHalfBits(word, header.CarrierWord);
            if (mark == 0) Fail(position, token, ProntoRunExpectation("mark", header.CarrierWord));
            pairStart = position;
            leadOutNext = frames.AddMark(mark, position);
            spaceNext = true;
            continue;
        }
        spaceNext = false;
        if (leadOutNext) {
            const TLeadOutDelay delay = ProntoDelay(word, header.CarrierWord);
            frames.FinishFrame(delay.Delay, delay.Saturated);
            continue;
        }
        const int space = ProntoHalfBits(word, header.CarrierWord);
        if (space == 0) Fail(position, token, ProntoRunExpectation("space", header.CarrierWord));
        frames.AddSpace(space, position);
    }
    if (spaceNext) frames.FailCutShort(tokens.NextPosition(), pairStart, "the end of the line");
    frames.EndOfLine(tokens.NextPosition());
    return {cfPronto, frames.TakeRows()};
}

// --- Internal layout ---------------------------------------------------

TLeadOutDelay InternalDelay(unsigned leadOut) {
    // Undo the rounding of Delay / 13.408 us exactly; only a delay of 0
    // gives the floor.
    if (leadOut == SaturatedLeadOut) return {MaxInternalDelay, true};
    if (leadOut <= static_cast<unsigned>(InternalLeadOutFloor)) return {0, false};
    constexpr std::uint64_t nanosecondsPerMs = 1000000;
    return {static_cast<std::uint32_t>((std::uint64_t{leadOut} * InternalTimeUnitNanoseconds + nanosecondsPerMs / 2) /
                                       nanosecondsPerMs),
            false};
}

std::string WordText(unsigned low, unsigned high) {
    std::string text = "\"";
    AppendHexByte(text, low);
    text += ' ';
    AppendHexByte(text, high);
    return text + "\"";
}

void ReadInternalHeader(TTokenCursor& tokens) {
    TTokenCursor expected(InternalHeader);
    while (const auto byte = expected.Next()) {
        const std::size_t position = tokens.NextPosition();
        const std::optional<std::string_view> token = tokens.Next();
        if (!token || HexValue(*token, 2) != HexValue(*byte, 2)) {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) about the concatenation.
            std::string expectedText = "\"";
            expectedText.append(*byte).append("\" of the internal header \"").append(InternalHeader) += '"';
            Fail(position, token, expectedText);
        }
    }
}

TDecodedLine ReadInternalLine(std::string_view line) {
    TTokenCursor tokens(line);
    ReadInternalHeader(tokens);

    // A burst pair is a run of mark words "01 00" and the space word that
    // ends it, each word two byte tokens, low byte first. The space word
    // takes the place of the run's last mark word.
    TRC5FrameReader frames;
    std::size_t markWords = 0;
    std::size_t pairStart = 0;
    for (;;) {
        if (markWords == 0) pairStart = tokens.NextPosition();
        markWords += tokens.SkipMarkWords();

        const std::size_t lowAt = tokens.NextPosition();
        const std::optional<std::string_view> low = tokens.Next();
        const std::size_t started = markWords > 0 ? pairStart : lowAt;
        if (!low) {
            if (markWords > 0) frames.FailCutShort(lowAt, started, "the end of the line");
            frames.EndOfLine(lowAt);
            break;
        }
        if (low->empty()) {
            if (markWords > 0) frames.FailCutShort(lowAt, started, "an empty token");
            frames.AddEmptyRowCode(lowAt);
            continue;
        }
        const unsigned lowByte = ToHex(low, lowAt, 2, "a byte");
        const std::size_t highAt = tokens.NextPosition();
        const std::optional<std::string_view> high = tokens.Next();
        if (!high || high->empty())
            frames.FailCutShort(highAt, started, high ? "an empty token" : "the end of the line");
        const unsigned highByte = ToHex(high, highAt, 2, "a byte");

        // Not a mark word: SkipMarkWords took every "01 00".
        const unsigned word = lowByte | highByte << 8;
        const int mark = HalfBitsOfRun(static_cast<double>(markWords + 1), InternalMarkWordsPerHalfBit);
        if (mark == 0)
            throw EDecodeError(
                pairStart, "expected a mark of 1 or 2 RC5 half-bits (" + AcceptedRunText(InternalMarkWordsPerHalfBit, 1) +
                               " words \"01 00\" before the space word), found " + std::to_string(markWords));
        markWords = 0;
        if (frames.AddMark(mark, pairStart)) {
            const TLeadOutDelay delay = InternalDelay(word);
            frames.FinishFrame(delay.Delay, delay.Saturated);
            continue;
        }
        const int space = HalfBitsOfRun(word, InternalSpaceUnitsPerHalfBit);
        if (space == 0)
            throw EDecodeError(lowAt, "expected a space word of 1 or 2 RC5 half-bits (" +
                                          AcceptedRunText(InternalSpaceUnitsPerHalfBit) + " units), found " +
                                          WordText(lowByte, highByte) + " (" + std::to_string(word) + ")");
        frames.AddSpace(space, lowAt);
    }
    return {cfInternal, frames.TakeRows()};
}

}  // namespace

std::uint32_t DelayOfProntoLeadOut(unsigned leadOut) {
    // Only a delay of 0 gives the floor, so the floor means 0.
    if (leadOut >= static_cast<unsigned>(SaturatedLeadOut)) return MaxProntoDelay;
    if (leadOut <= static_cast<unsigned>(ProntoLeadOutFloor)) return 0;
    // Delay = lead-out / 37.01, rounded to nearest.
    constexpr std::uint64_t centiPeriods = ProntoCentiPeriodsPerMillisecond;
    return static_cast<std::uint32_t>((std::uint64_t{leadOut} * 200 + centiPeriods) / (2 * centiPeriods));
}

TDecodedLine DecodeCodeLine(std::string_view line) {
    constexpr const char* Header = "a Pronto header (\"0000\") or the internal header (\"02\")";
    if (line.empty()) throw EDecodeError(1, std::string("expected ") + Header + ", found an empty line");
    const std::string_view first = *TTokenCursor(line).Next();
    if (HexValue(first, 4) == 0u) return ReadProntoLine(line);
    if (HexValue(first, 2) == 2u) return ReadInternalLine(line);
    Fail(1, first, Header);
}

}  // namespace tovelka
