#pragma once

// Rows to encode and the rows a decoder should give back, for the tests of
// every format.

#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tovelka::test {

// An enabled row.
inline TCodeRow Row(std::uint16_t system, std::uint16_t command, std::uint16_t delay, bool toggle = false) {
    return TCodeRow{true, toggle, system, command, delay};
}

// A frame as a decoder reads it, with no place.
inline TDecodedRow Frame(std::uint16_t system, std::uint16_t command, std::uint32_t delay, bool toggle = false,
                         bool saturated = false) {
    TDecodedRow row;
    row.Toggle = toggle;
    row.System = system;
    row.Command = command;
    row.Delay = delay;
    row.Saturated = saturated;
    return row;
}

// What a row reads back as: a delay too long for its lead-out comes back as
// the longest one that fits (MaxProntoDelay, or MaxInternalDelay in the
// internal layout), marked saturated.
inline TDecodedRow ReadBack(const TCodeRow& row, std::uint32_t longestDelay = MaxProntoDelay) {
    return Frame(row.System, row.Command, std::min<std::uint32_t>(row.Delay, longestDelay), row.Toggle,
                 row.Delay > longestDelay);
}

// A frame of that many burst pairs (7 to 14), with no delay.
inline TCodeRow FrameOfPairs(int pairs) {
    for (const bool toggle : {false, true})
        for (std::uint16_t system = 0; system <= MaxSystem; ++system)
            for (std::uint16_t command = 0; command <= MaxCommand; ++command)
                if (RC5PairCount(toggle, system, command, 0) == pairs) return Row(system, command, 0, toggle);
    throw std::logic_error("no frame of " + std::to_string(pairs) + " pairs");
}

// Rows compared without the places they were read at.
inline std::vector<TDecodedRow> WithoutPlaces(std::vector<TDecodedRow> rows) {
    for (TDecodedRow& row : rows) row.Token = 0;
    return rows;
}

}  // namespace tovelka::test
