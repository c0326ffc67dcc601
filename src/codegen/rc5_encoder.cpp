#include "codegen/rc5_encoder.h"

#include "codegen/hex.h"

#include <algorithm>
#include <vector>

namespace tovelka {
namespace {

constexpr int FrameBits = 14;

// Bits 13..0: start bit, field bit (inverted command bit 6), toggle,
// five system bits, the low six command bits.
unsigned FrameWord(bool toggle, std::uint16_t system, std::uint16_t command) {
    const unsigned fieldBit = (command & 0x40u) ? 0u : 1u;
    return (1u << 13) | (fieldBit << 12) | ((toggle ? 1u : 0u) << 11) | ((system & 0x1Fu) << 6) |
           (command & 0x3Fu);
}

// A burst pair: a run of marks and the run of spaces after it, in half-bits.
struct Burst {
    int markHalfBits;
    int spaceHalfBits;
};

// The Manchester symbols of the frame (true = mark), cut into burst pairs.
// A 1 bit is space-mark, a 0 bit mark-space. The leading space of the start
// bit is dropped and a trailing mark gets one space after it.
std::vector<Burst> Bursts(unsigned frame) {
    std::vector<bool> symbols;
    symbols.reserve(2 * FrameBits + 1);
    for (int bit = FrameBits - 1; bit >= 0; --bit) {
        const bool one = (frame >> bit) & 1u;
        symbols.push_back(!one);
        symbols.push_back(one);
    }
    if (!symbols.front()) symbols.erase(symbols.begin());
    if (symbols.back()) symbols.push_back(false);

    std::vector<Burst> bursts;
    std::size_t i = 0;
    while (i < symbols.size()) {
        Burst burst{0, 0};
        for (; i < symbols.size() && symbols[i]; ++i) ++burst.markHalfBits;
        for (; i < symbols.size() && !symbols[i]; ++i) ++burst.spaceHalfBits;
        bursts.push_back(burst);
    }
    return bursts;
}

void AppendProntoPair(std::string& out, int mark, int space) {
    out += ' ';
    AppendHexWord(out, static_cast<unsigned>(mark));
    out += ' ';
    AppendHexWord(out, static_cast<unsigned>(space));
}

void AppendInternalPair(std::string& out, int markHalfBits, int spaceWord) {
    // All mark words but the last are "01 00"; the last word of the mark run
    // is taken by the space word, low byte first.
    const int markWords = InternalMarkWordsPerHalfBit * markHalfBits - 1;
    for (int w = 0; w < markWords; ++w) out += " 01 00";
    out += ' ';
    AppendHexByte(out, static_cast<unsigned>(spaceWord) & 0xFFu);
    out += ' ';
    AppendHexByte(out, (static_cast<unsigned>(spaceWord) >> 8) & 0xFFu);
}

}  // namespace

int ProntoLeadOut(std::uint16_t delayMs) {
    // Delay x 37.01 periods, halves rounded to the even neighbour, done in
    // integers: q, r = divmod(Delay x 3701, 100).
    const long product = static_cast<long>(delayMs) * 3701;
    long value = product / 100;
    const long remainder = product % 100;
    if (remainder > 50 || (remainder == 50 && (value & 1))) ++value;
    return static_cast<int>(std::clamp<long>(value, ProntoLeadOutFloor, SaturatedLeadOut));
}

int InternalLeadOut(std::uint16_t delayMs) {
    // Delay / 13.408 us, rounded to nearest (no accepted delay lands on a half).
    const long value = (2L * delayMs * 1000000L + 13408L) / 26816L;
    return static_cast<int>(std::clamp<long>(value, InternalLeadOutFloor, SaturatedLeadOut));
}

TRowCode BuildRC5Code(TCodeFormat format, bool toggle, std::uint16_t system, std::uint16_t command,
                      std::uint16_t delay) {
    TRowCode result;
    if (system > MaxSystem || command > MaxCommand || delay > MaxDelay) return result;

    const std::vector<Burst> bursts = Bursts(FrameWord(toggle, system, command));
    result.PairCount = static_cast<int>(bursts.size());
    if (!IsKnownFormat(format)) return result;

    std::string& out = result.Code;
    out.reserve(format == cfPronto ? 140 : 5376);
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const bool last = i + 1 == bursts.size();
        const Burst& b = bursts[i];
        if (format == cfPronto) {
            AppendProntoPair(out, b.markHalfBits * HalfBitCycles,
                             last ? ProntoLeadOut(delay) : b.spaceHalfBits * HalfBitCycles);
        } else {
            AppendInternalPair(out, b.markHalfBits,
                               b.spaceHalfBits * (last ? InternalLeadOut(delay) : InternalSpaceUnitsPerHalfBit));
        }
    }
    out.erase(0, 1);  // every token was written with a space in front
    return result;
}

}  // namespace tovelka
