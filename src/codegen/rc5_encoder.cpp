#include "codegen/rc5_encoder.h"

#include "codegen/hex.h"

#include <algorithm>
#include <array>

namespace tovelka {
namespace {

constexpr int FrameBits = 14;

// Bits 13..0: start bit, field bit (inverted command bit 6), toggle,
// five system bits, the low six command bits.
unsigned FrameWord(bool toggle, std::uint16_t system, std::uint16_t command) {
    const unsigned fieldBit = (command & 0x40u) ? 0u : 1u;
    return (1u << 13) | (fieldBit << 12) | ((toggle ? 1u : 0u) << 11) | ((system & 0x1Fu) << 6) | (command & 0x3Fu);
}

// A burst pair: a run of marks and the run of spaces after it, in half-bits.
struct Burst {
    int markHalfBits;
    int spaceHalfBits;
};

struct BurstList {
    std::array<Burst, FrameBits> items{};
    int count = 0;
};

// The Manchester symbols of the frame (a 1 bit is space-mark, a 0 bit
// mark-space), cut into burst pairs. The leading space of the start bit is
// dropped and a trailing mark gets one space after it.
BurstList Bursts(unsigned frame) {
    std::array<bool, 2 * FrameBits + 1> symbols{};  // true = mark
    int length = 0;
    for (int bit = FrameBits - 1; bit >= 0; --bit) {
        const bool one = (frame >> bit) & 1u;
        symbols[length++] = !one;
        symbols[length++] = one;
    }
    const int first = symbols[0] ? 0 : 1;
    if (symbols[length - 1]) symbols[length++] = false;

    BurstList bursts;
    for (int i = first; i < length;) {
        Burst& burst = bursts.items[bursts.count++];
        for (; i < length && symbols[i]; ++i) ++burst.markHalfBits;
        for (; i < length && !symbols[i]; ++i) ++burst.spaceHalfBits;
    }
    return bursts;
}

void AppendProntoPair(std::string& out, int mark, int space) {
    out += ' ';
    AppendHexWord(out, static_cast<unsigned>(mark));
    out += ' ';
    AppendHexWord(out, static_cast<unsigned>(space));
}

// " 01 00" as many times as the longest mark run needs, to append slices of.
const std::string& MarkWords() {
    static const std::string words = [] {
        std::string text;
        for (int i = 0; i < 2 * InternalMarkWordsPerHalfBit; ++i) text += " 01 00";
        return text;
    }();
    return words;
}

void AppendInternalPair(std::string& out, int markHalfBits, int spaceWord) {
    // All mark words but the last are "01 00"; the last word of the mark run
    // is taken by the space word, low byte first.
    const std::size_t markWords = InternalMarkWordsPerHalfBit * markHalfBits - 1;
    out.append(MarkWords(), 0, markWords * 6);
    out += ' ';
    AppendHexByte(out, static_cast<unsigned>(spaceWord) & 0xFFu);
    out += ' ';
    AppendHexByte(out, (static_cast<unsigned>(spaceWord) >> 8) & 0xFFu);
}

}  // namespace

int ProntoLeadOut(std::uint16_t delayMs) {
    // Delay x 37.01 periods, halves rounded to the even neighbour, done in
    // integers: q, r = divmod(Delay x 3701, 100).
    const long product = static_cast<long>(delayMs) * ProntoCentiPeriodsPerMillisecond;
    long value = product / 100;
    const long remainder = product % 100;
    if (remainder > 50 || (remainder == 50 && (value & 1))) ++value;
    return static_cast<int>(std::clamp<long>(value, ProntoLeadOutFloor, SaturatedLeadOut));
}

int InternalLeadOut(std::uint16_t delayMs) {
    // Delay / 13.408 us, rounded to nearest (no accepted delay lands on a half).
    constexpr long nanosecondsPerMs = 1000000L;
    const long value =
        (2L * delayMs * nanosecondsPerMs + InternalTimeUnitNanoseconds) / (2L * InternalTimeUnitNanoseconds);
    return static_cast<int>(std::clamp<long>(value, InternalLeadOutFloor, SaturatedLeadOut));
}

bool IsInRange(std::uint16_t system, std::uint16_t command, std::uint16_t delay) {
    return system <= MaxSystem && command <= MaxCommand && delay <= MaxDelay;
}

int AppendRC5Code(std::string& out, TCodeFormat format, bool toggle, std::uint16_t system, std::uint16_t command,
                  std::uint16_t delay) {
    if (!IsInRange(system, command, delay)) return 0;

    const BurstList bursts = Bursts(FrameWord(toggle, system, command));
    if (!IsKnownFormat(format)) return bursts.count;

    for (int i = 0; i < bursts.count; ++i) {
        const bool last = i + 1 == bursts.count;
        const Burst& b = bursts.items[i];
        if (format == cfPronto) {
            AppendProntoPair(out, b.markHalfBits * HalfBitCycles,
                             last ? ProntoLeadOut(delay) : b.spaceHalfBits * HalfBitCycles);
        } else {
            AppendInternalPair(out, b.markHalfBits,
                               b.spaceHalfBits * (last ? InternalLeadOut(delay) : InternalSpaceUnitsPerHalfBit));
        }
    }
    return bursts.count;
}

int AppendRC5ProntoWords(std::vector<std::uint16_t>& out, bool toggle, std::uint16_t system, std::uint16_t command,
                         std::uint16_t delay) {
    if (!IsInRange(system, command, delay)) return 0;
    const BurstList bursts = Bursts(FrameWord(toggle, system, command));
    for (int i = 0; i < bursts.count; ++i) {
        const Burst& b = bursts.items[i];
        out.push_back(static_cast<std::uint16_t>(b.markHalfBits * HalfBitCycles));
        out.push_back(
            static_cast<std::uint16_t>(i + 1 == bursts.count ? ProntoLeadOut(delay) : b.spaceHalfBits * HalfBitCycles));
    }
    return bursts.count;
}

int RC5PairCount(bool toggle, std::uint16_t system, std::uint16_t command, std::uint16_t delay) {
    if (!IsInRange(system, command, delay)) return 0;
    return Bursts(FrameWord(toggle, system, command)).count;
}

TRowCode BuildRC5Code(TCodeFormat format, bool toggle, std::uint16_t system, std::uint16_t command,
                      std::uint16_t delay) {
    TRowCode result;
    result.PairCount = AppendRC5Code(result.Code, format, toggle, system, command, delay);
    if (!result.Code.empty()) result.Code.erase(0, 1);  // every token was written with a space in front
    return result;
}

}  // namespace tovelka
