#pragma once

#include "formats/format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovelka::formats {

// C arrays for the sendRaw of the Arduino libraries IRremote and
// IRremoteESP8266, one per code:
//
//   // POWER: 0,12,25,0
//   const uint16_t POWER[24] = {892, 892, 1783, ..., 24993};
//   // irsend.sendRaw(POWER, 24, 37);
//
// The array alternates mark and space in microseconds, beginning with a
// mark. A value is a uint16_t, so a space over ArduinoMaxValue us is split
// into spaces of at most ArduinoMaxValue joined by zero-length marks, which
// both libraries send as one space. The array is named by the code's name
// made a C identifier (ArduinoIdentifier); the comment above it keeps the
// name and the rows. A name whose identifier is a keyword is refused, and
// so is a name whose identifier an earlier code of the text already has.
//
// Read back array by array, the split spaces joined again: a code is named
// by the comment above its array when the comment begins with a name that
// becomes the array's identifier (so our own text reads back under its
// names), by the identifier otherwise. Lines that are blank, "//" comments,
// or statements without an array (ending with ";") are skipped; anything
// else ends the reading with an error naming the line.
extern const TFormat ArduinoFormat;

// The longest value of an array, and the most values sendRaw takes.
inline constexpr std::uint32_t ArduinoMaxValue = 65535;
inline constexpr std::size_t ArduinoMaxValues = 65535;

// The name as a C identifier: every character that is not an ASCII letter,
// digit or "_" becomes "_" (one per UTF-8 character), with "_" put before a
// leading digit; an empty name is "_".
std::string ArduinoIdentifier(std::string_view name);

}  // namespace tovelka::formats
