#pragma once

#include "codegen/rc5_decoder.h"
#include "codegen/rc5_timing.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// Captures are seldom only frames: receivers add glitches, shorten the first
// mark, and catch noise, cut-off repeats and other remotes around the
// frames. ScanDurations finds the frames in such a capture, as a receiver
// does, and names what it skipped.

// Below this a mark or space is a glitch, merged with its neighbours. LIRC
// and receiver drivers drop pulses below about 100 us, but learned codes
// also hold marks and spaces split by pulses of up to about 195 us. No
// remote sends a run this short on purpose: the shortest are XMP's marks of
// 210 us, then Kaseikyo's 432 and RC6's 444 us. So 200 us merges every
// glitch seen in learned codes and never a run of a real protocol.
inline constexpr std::uint32_t GlitchLimitMicroseconds = 200;
// A space at least this long separates frames. The longest space inside a
// frame is two half-bits (2311 us within the tolerance); receivers end a
// frame after about 2.7 ms of silence.
inline constexpr std::uint32_t SilenceMicroseconds = 2700;
// The shortest first mark of a frame still read as one half-bit: half of
// 889 us, rounded up. A receiver's demodulator needs a few carrier periods
// to lock on, so it shortens the first mark after a silence.
inline constexpr std::uint32_t ShortestFirstMarkMicroseconds = 445;

enum class TScanReason {
    NotRC5Timing,       // a run outside the tolerance, or two halves of a bit alike
    TooShortForAFrame,  // RC5 timing that a pause ends before 14 bits
    CutOffFrame,        // RC5 timing that the end of the durations ends before 14 bits
    LongerThanAFrame,   // 14 bits that go on, with no pause after them
    GlitchMerged,       // a glitch merged with the runs on either side
};

// One stretch of durations skipped, or one glitch merged.
struct TScanWarning {
    TScanReason Reason = TScanReason::NotRC5Timing;
    std::size_t Place = 0;           // the stretch's first duration, or the glitch
    std::uint64_t Microseconds = 0;  // how long the stretch or the glitch lasts
    std::string Message;             // begins with the place, as "value N: "

    friend bool operator==(const TScanWarning&, const TScanWarning&) = default;
};

struct TScanResult {
    std::vector<TDecodedRow> Rows;       // in order, as DecodeDurations gives them
    std::vector<TScanWarning> Warnings;  // in the order of their places
};

// Finds the RC5 frames in durations that begin with a mark (a capture).
//
// Durations that read wholly as frames give exactly what DecodeDurations
// gives, without warnings. Otherwise each frame stands alone: after the
// start of the durations or a space of at least SilenceMicroseconds, 14
// bits within the tolerance of HalfBitsOfMicroseconds (the first mark, one
// half-bit, down to ShortestFirstMarkMicroseconds), then a space of at least
// SilenceMicroseconds or the last space of the durations (its lead-out,
// read as DecodeDurations reads one), or the end of the durations (delay
// 0). A glitch (a mark or space shorter than GlitchLimitMicroseconds between
// two others) is first merged with the runs on either side. Every stretch
// between, before or after frames is skipped with one warning, and every
// merge gives one.
//
// Places are named "<placeName> N" and the end of the durations endName.
// Throws EDecodeError when no frame is found: the error of DecodeDurations,
// which names the first place that failed ("<placeName> 1: expected a mark,
// found <endName>" for no durations at all).
TScanResult ScanDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                          std::string_view endName = "the end of the durations");

// ScanDurations for a capture that comes a duration at a time: it is cut
// after every silence (a space of at least SilenceMicroseconds, which ends
// any frame), and each piece is scanned once it is complete, so a capture
// of any length is read in the memory of a piece. A piece of more than
// MaxPieceDurations durations without a silence has its whole frames read
// strictly (frames back to back) or is scanned as it stands.
// Strict reads as DecodeDurations does instead (TDurationDecoder).
class TCaptureScanner {
public:
    static constexpr std::size_t MaxPieceDurations = 1 << 18;

    TCaptureScanner(std::string_view placeName, bool strict);

    // Throws EDecodeError only when strict.
    void Add(const TPlacedDuration& duration);
    // The durations have ended at place end, which messages call endName.
    // Throws EDecodeError when the capture held durations but no frame: the
    // error of the first piece that failed. No durations are no frames.
    void Finish(std::size_t end, std::string_view endName);

    // The rows and warnings found so far, taken out.
    TScanResult Take();

private:
    void ScanPiece(std::string_view endName);
    void ReadLongPiece();

    std::string_view placeName_;
    bool strict_;
    TDurationDecoder strictDecoder_;
    std::vector<TPlacedDuration> piece_;
    std::size_t count_ = 0;  // durations added, for telling marks from spaces
    TScanResult found_;
    bool foundAny_ = false;
    std::optional<EDecodeError> firstError_;
};

}  // namespace tovelka
