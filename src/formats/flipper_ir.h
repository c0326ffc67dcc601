#pragma once

#include "formats/format.h"

#include <cstddef>

namespace tovelka::formats {

// Flipper Zero infrared signal files (.ir): a two-line header, then one
// block of "key: value" lines per signal, each opened by a "#" comment line.
// A code of exactly one frame is written the way Flipper stores a decoded
// RC5 button (protocol, address, command; Flipper makes the toggle and the
// repeats itself); Flipper keeps the seventh RC5 command bit in the
// protocol name, so a command of 64 or more is written as "RC5X" with its
// low six bits, as Flipper writes what it learns. Any other code is raw
// durations in microseconds, at most FlipperMaxTimings of them; a code
// without a frame is a comment, as Flipper refuses an empty signal.
//
// Read back signal by signal: a parsed RC5/RC5X signal reads as one row
// with toggle 0, delay 0 and no place (Token 0), an RC5X command with bit 6
// set whether it was stored with it or not; raw data is read as durations
// (the places are value numbers in "data", from 1) on any carrier Flipper
// sends. A signal that does not read carries its error and the others still
// read. A text that is not a Flipper IR file (header, or a line that is
// neither "key: value" nor a "#" comment) ends the reading with an error
// naming the line. Flipper's universal remote libraries ("IR library
// file") read the same way.
extern const TFormat FlipperIrFormat;

// The most durations Flipper loads in one raw signal.
inline constexpr std::size_t FlipperMaxTimings = 1024;
// The carriers Flipper agrees to transmit, in Hz.
inline constexpr std::uint32_t FlipperMinFrequency = 10000;
inline constexpr std::uint32_t FlipperMaxFrequency = 1000000;

}  // namespace tovelka::formats
