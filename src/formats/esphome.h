#pragma once

#include "formats/format.h"

#include <string>
#include <string_view>

namespace tovelka::formats {

// A "button:" section for an ESPHome configuration: one template button per
// code, whose press sends the code with remote_transmitter.transmit_raw at
// our carrier. The code is a YAML list of signed microseconds, marks
// positive and spaces negative, ending with the last lead-out:
//
//   button:
//     - platform: template
//       name: "POWER"
//       on_press:
//         - remote_transmitter.transmit_raw:
//             carrier_frequency: 37010Hz
//             code: [892, -892, 1783, ..., -24993]
//
// Names are YAML double-quoted strings ('"' and '\' escaped), so any name
// of well-formed UTF-8 is carried. ESPHome refuses two buttons of one
// object id (EsphomeObjectId), so a later name with the object id of an
// earlier one is refused.
//
// Read back is just this shape, a line at a time (a YAML library would want
// the whole text): every transmit_raw "code:" of a button under the
// button's "name:", as a flow list ("[...]", over several lines if need be)
// or a block list ("- 892" lines). Other top-level sections of a pasted
// configuration are skipped, and so are other keys and actions of a
// button. A carrier other than 37010 Hz is read all the same (the values
// are microseconds) with a warning. A line in the button section that is
// not "key: value", "- item" or a comment ends the reading with an error
// naming it; a list value that does not read is the error of its code.
extern const TFormat EsphomeFormat;

// The object id ESPHome derives from a button's name and keeps unique: the
// name in lower case, every character but an ASCII letter, digit, "-" or
// "_" made "_" (one per UTF-8 character).
std::string EsphomeObjectId(std::string_view name);

}  // namespace tovelka::formats
