#pragma once

#include "formats/format.h"

namespace tovelka::formats {

// Codes as a lircd.conf of raw codes, for lircd, irsend and irsimsend.
//
// LIRC stores a raw code as durations that begin and end with a pulse (it
// refuses a code that ends with a space) and sends the remote's `gap` as the
// space after each code. The space after a code's last frame is its lead-out,
// so the codes go into a remote named "tovelka" whose gap is that lead-out;
// what LIRC sends is then exactly the code's durations. A code whose last
// lead-out differs from the code before it starts a remote of its own
// ("tovelka-2", "tovelka-3", ...), so the file keeps the codes in order. The
// lead-outs between frames stay in the code as ordinary spaces. A code
// without a frame is a comment, as LIRC refuses an empty code.
//
// Read back as LIRC sends them: the raw codes of every remote, a code ending
// with a pulse followed by its remote's gap (less the code's length under
// CONST_LENGTH; none without a gap), which then counts as the value after
// the code's last one. A code is read as soon as it ends. Errors in a code
// name the value (from 1) and stay with that code; a text LIRC could not
// read, or a remote of decoded codes (`begin codes`), ends the reading with
// an error naming the line.
extern const TFormat LircdConfFormat;

}  // namespace tovelka::formats
