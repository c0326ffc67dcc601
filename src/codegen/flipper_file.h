#pragma once

#include "codegen/code_line.h"
#include "codegen/read_code.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// Flipper Zero infrared signal files (.ir): a two-line header, then one
// block of "key: value" lines per signal, each opened by a "#" comment line.
// A code of exactly one frame is written the way Flipper stores a decoded
// RC5 button (protocol, address, command; Flipper makes the toggle and the
// repeats itself), any other code as raw durations in microseconds.

// "Filetype: IR signals file" and "Version: 1"; signals follow.
std::string FlipperFileBegin();

// One signal for the rows of one code (enabled rows; a row the encoder
// rejects gives no frame). Flipper keeps the seventh RC5 command bit in the
// protocol name, so a command of 64 or more is written as "RC5X" with its
// low six bits, as Flipper writes what it learns. The name must be printable
// ASCII without a space at either end (std::invalid_argument otherwise).
std::string FlipperSignal(std::string_view name, std::span<const TCodeRow> rows);

// Every signal of the text in order. A parsed RC5/RC5X signal reads as one
// row with toggle 0, delay 0 and no place (Token 0); an RC5X command is
// read with bit 6 set, whether it was stored with it or not. Raw data is
// read as durations (the places are value numbers in "data", from 1) on any
// carrier. A signal that does not read carries its error and the others
// still read. A text that is not a Flipper IR file (header, or a line that
// is neither "key: value" nor a "#" comment) throws EDecodeError ("line N").
std::vector<TReadCode> ReadFlipperFile(std::string_view text);

}  // namespace tovelka
