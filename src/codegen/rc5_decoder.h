#pragma once

#include "codegen/code_format.h"
#include "codegen/decode_error.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// The longest delays whose lead-out still fits its 16-bit field; a saturated
// lead-out (FFFF) reads back as these.
inline constexpr std::uint32_t MaxProntoDelay = 1770;
inline constexpr std::uint32_t MaxInternalDelay = 878;

// The delay a lead-out of carrier word 0070 stands for: the exact inverse
// of the encoder's rounding (the floor reads as 0; FFFF as MaxProntoDelay,
// though the real delay may have been longer).
std::uint32_t DelayOfProntoLeadOut(unsigned leadOut);

// One row of a code line read back: either a frame or the empty row code the
// generator leaves for a row that its range check rejected.
struct TDecodedRow {
    bool Rejected = false;  // an empty row code: no frame, only its place in the line
    bool Toggle = false;
    std::uint16_t System = 0;
    std::uint16_t Command = 0;
    std::uint32_t Delay = 0;  // milliseconds; lines of other tools may exceed what the generator accepts
    bool Saturated = false;   // the lead-out was FFFF, so the real delay may have been longer
    std::size_t Token = 0;    // position of the row's first token in the line, from 1

    friend bool operator==(const TDecodedRow&, const TDecodedRow&) = default;
};

struct TDecodedLine {
    TCodeFormat Format = cfPronto;
    std::vector<TDecodedRow> Rows;  // in line order
};

// Reads a code line (either layout, recognised by its header) back into its
// rows. Tokens are split on single spaces, so an empty token is an empty row
// code; hexadecimal digits may be in either case. Pronto lines of any
// carrier are read, with frames in the once part, the repeat part or both;
// their durations count in periods of the line's own carrier. Throws
// EDecodeError.
TDecodedLine DecodeCodeLine(std::string_view line);

}  // namespace tovelka
