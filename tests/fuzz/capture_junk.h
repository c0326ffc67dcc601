#pragma once

// Junk a receiver catches around the frames of a capture (glitches, runs of
// RC5 timing, anything), for the targets that put it between a code's
// frames and look for the frames again.

#include "codegen/rc5_frame_scan.h"
#include "codegen/rc5_timing.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tovelka::fuzz {

inline std::uint32_t JunkDuration(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: return input.ConsumeIntegralInRange<std::uint32_t>(0, GlitchLimitMicroseconds);
        case 1: return input.ConsumeIntegralInRange<std::uint32_t>(400, 2400);   // RC5 timing and a little around it
        case 2: return input.ConsumeIntegralInRange<std::uint32_t>(2300, 3000);  // around the silence
        default: return input.ConsumeIntegral<std::uint32_t>();
    }
}

// An even number of durations, mark first; empty or standing apart from
// the frames around it: it begins with a mark no glitch (which would merge
// into the lead-out before it) and ends with a silence.
inline TDurations Junk(FuzzedDataProvider& input) {
    TDurations junk(2 * input.ConsumeIntegralInRange<std::size_t>(0, 12));
    for (std::uint32_t& microseconds : junk) microseconds = JunkDuration(input);
    if (!junk.empty()) {
        junk.front() = std::max(junk.front(), GlitchLimitMicroseconds);
        junk.back() = std::max(junk.back(), SilenceMicroseconds);
    }
    return junk;
}

// The shortest delay of a frame with junk after it: a lead-out of at least
// SilenceMicroseconds, so that the frame ends before the junk begins.
inline constexpr std::uint16_t ShortestDelayBeforeJunk = 3;

}  // namespace tovelka::fuzz
