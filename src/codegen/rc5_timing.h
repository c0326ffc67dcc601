#pragma once

#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tovelka {

// Every timing format describes the frames the Pronto layout times: one
// period of carrier word 0070 lasts 0x70 x 0.241246 us, a half-bit is 33 of
// them, a lead-out what its Pronto word says (saturated at FFFF).
inline constexpr unsigned OwnCarrierWord = 0x0070;
// A period of any Pronto carrier word lasts the word x this many
// picoseconds (0.241246 us).
inline constexpr std::uint64_t PicosecondsPerCarrierUnit = 241246;
inline constexpr double MicrosecondsPerCarrierUnit = PicosecondsPerCarrierUnit / 1e6;
inline constexpr double CarrierPeriodMicroseconds = OwnCarrierWord * MicrosecondsPerCarrierUnit;
// 1,000,000 / CarrierPeriodMicroseconds, to the nearest hertz.
inline constexpr int CarrierFrequencyHz = 37010;

// Durations in whole microseconds, alternately mark and space, beginning
// with a mark; every frame ends with its lead-out, a space.
using TDurations = std::vector<std::uint32_t>;

// A Pronto duration in periods of carrier 0070, to the nearest microsecond.
std::uint32_t MicrosecondsOfPeriods(unsigned periods);

// Appends the durations of one enabled row. A row the encoder rejects
// appends nothing; returns the number of durations appended.
std::size_t AppendRC5Durations(TDurations& out, const TCodeRow& row);

// The durations of every enabled row in order (the rows of one code).
TDurations CodeDurations(std::span<const TCodeRow> rows);

// A duration as the text formats write it: decimal digits only, no sign,
// within 32 bits; nullopt for anything else.
std::optional<std::uint32_t> ParseMicroseconds(std::string_view digits);

// One duration read from a text, with the place a reader would point to
// (its token, line or value number).
struct TPlacedDuration {
    std::uint32_t Microseconds = 0;
    std::size_t Place = 0;
};

// How many RC5 half-bits a mark or space of this length is: 1 within 30%
// or 100 us (the wider) of 889 us, 2 on the same terms around 1,778 us,
// 0 for anything else.
int HalfBitsOfMicroseconds(double microseconds);

// The microseconds a run of 1 or 2 half-bits may last, both ends included.
struct TRunRange {
    double Shortest = 0;
    double Longest = 0;
};
TRunRange AcceptedMicroseconds(int halfBits);

// The Pronto word (periods of carrier 0070) a lead-out of this many
// microseconds amounts to, to the nearest period, saturated at FFFF; a
// delay reads from it through DelayOfProntoLeadOut.
unsigned LeadOutWordOfMicroseconds(double microseconds);

// Reads durations that begin with a mark back into frames. A space after a
// frame's last bit is its lead-out; a frame whose last mark ends the
// durations has no pause after it (delay 0). Lead-outs convert to delays
// through the Pronto word they amount to, so our own durations give back
// the rows exactly. Errors name the place as "<placeName> N" and the end of
// the durations as endName (EDecodeError).
std::vector<TDecodedRow> DecodeDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                                         std::string_view endName = "the end of the durations");

}  // namespace tovelka
