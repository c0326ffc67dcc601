#pragma once

#include "codegen/code_format.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tovelka {

// Pronto layout: one RC5 half-bit in carrier periods of 37010 Hz.
inline constexpr int HalfBitCycles = 33;
inline constexpr int ProntoCarrierHz = 37010;
// Carrier periods in one millisecond, in hundredths (37.01 periods), so that
// lead-outs are worked out in integers.
inline constexpr int ProntoCentiPeriodsPerMillisecond = ProntoCarrierHz / 10;
inline constexpr int ProntoLeadOutFloor = HalfBitCycles;

// Internal layout (IrDA transceiver): a mark half-bit is 64 mark words,
// a space half-bit 66 units of 13.408 microseconds.
inline constexpr int InternalMarkWordsPerHalfBit = 64;
inline constexpr int InternalSpaceUnitsPerHalfBit = 66;
inline constexpr int InternalTimeUnitNanoseconds = 13408;
inline constexpr int InternalLeadOutFloor = 66;

// Largest values the encoder accepts.
inline constexpr std::uint16_t MaxSystem = 31;
inline constexpr std::uint16_t MaxCommand = 127;
inline constexpr std::uint16_t MaxDelay = 5000;

// A lead-out wider than its 16-bit field is written as this value, so every
// token keeps its width.
inline constexpr int SaturatedLeadOut = 0xFFFF;

struct TRowCode {
    std::string Code;   // hexadecimal tokens separated by single spaces
    int PairCount = 0;  // burst pairs in Code (counted for any format)

    friend bool operator==(const TRowCode&, const TRowCode&) = default;
};

// The lead-outs for a delay in milliseconds, floored and saturated as written.
int ProntoLeadOut(std::uint16_t delayMs);
int InternalLeadOut(std::uint16_t delayMs);

bool IsInRange(std::uint16_t system, std::uint16_t command, std::uint16_t delay);

// One RC5 frame followed by Delay milliseconds, as the burst pairs of the
// chosen layout. Values out of range give an empty code and a count of 0.
TRowCode BuildRC5Code(TCodeFormat format, bool toggle, std::uint16_t system, std::uint16_t command,
                      std::uint16_t delay);

// The same row code appended to out with one space before every token, so
// rows join without copies. Returns the pair count.
int AppendRC5Code(std::string& out, TCodeFormat format, bool toggle, std::uint16_t system, std::uint16_t command,
                  std::uint16_t delay);

// The same row code in the Pronto layout as numbers: its burst pair words
// (mark, space, mark, ...) in periods of carrier 0070, appended to out.
// Returns the pair count (0, and nothing appended, for a row out of range).
int AppendRC5ProntoWords(std::vector<std::uint16_t>& out, bool toggle, std::uint16_t system, std::uint16_t command,
                         std::uint16_t delay);

// The pair count AppendRC5Code returns, without writing the code.
int RC5PairCount(bool toggle, std::uint16_t system, std::uint16_t command, std::uint16_t delay);

}  // namespace tovelka
