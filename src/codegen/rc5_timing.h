#pragma once

#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_frame_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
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
// 1,000,000 / CarrierPeriodMicroseconds, to the nearest hertz, is
// ProntoCarrierHz (rc5_encoder.h), the carrier every timing format names.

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

// The one rule for the length of an RC5 run, in every format: a mark or
// space is 1 half-bit when it lies within 30% or 100 us (the wider) of
// 889 us, 2 half-bits on the same terms around 1,778 us. A format that
// counts in other units (carrier periods, mark words) gives how many of
// them make a half-bit.
inline constexpr double HalfBitMicroseconds = 889;

// The lengths a run of 1 or 2 half-bits may have, both ends included.
struct TRunRange {
    double Shortest = 0;
    double Longest = 0;
};
TRunRange AcceptedRun(int halfBits, double unitsPerHalfBit = HalfBitMicroseconds);
inline TRunRange AcceptedMicroseconds(int halfBits) {
    return AcceptedRun(halfBits);
}

// 1 or 2 for a run of that many half-bits, 0 for anything else.
int HalfBitsOfRun(double measure, double unitsPerHalfBit);
inline int HalfBitsOfMicroseconds(double microseconds) {
    return HalfBitsOfRun(microseconds, HalfBitMicroseconds);
}

// The whole units that the rule accepts, less offset, as messages say it:
// "623 to 1155 or 1245 to 2311" for microseconds.
std::string AcceptedRunText(double unitsPerHalfBit = HalfBitMicroseconds, int offset = 0);

// Reads durations that begin with a mark back into frames, one duration at
// a time, so a capture of any length is read in the memory of one frame. A
// space after a frame's last bit is its lead-out; a frame whose last mark
// ends the durations has no pause after it (delay 0). Lead-outs convert to
// delays through the Pronto word they amount to, so our own durations give
// back the rows exactly. Errors name the place as "<placeName> N"
// (EDecodeError).
class TDurationDecoder {
public:
    explicit TDurationDecoder(std::string_view placeName);

    void Add(const TPlacedDuration& duration);
    // The durations have ended at place end, which messages call endName.
    void Finish(std::size_t end, std::string_view endName);
    // The rows finished so far, taken out.
    std::vector<TDecodedRow> TakeRows() { return frames_.TakeRows(); }

private:
    std::string_view placeName_;
    TRC5FrameReader frames_;
    std::size_t count_ = 0;
    bool leadOutNext_ = false;
};

// The Pronto word (periods of carrier 0070) a lead-out of this many
// microseconds amounts to, to the nearest period, saturated at FFFF; a
// delay reads from it through DelayOfProntoLeadOut.
unsigned LeadOutWordOfMicroseconds(double microseconds);

// All durations at once; the end is one place past the last duration.
std::vector<TDecodedRow> DecodeDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                                         std::string_view endName = "the end of the durations");

}  // namespace tovelka
