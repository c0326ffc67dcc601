#pragma once

#include "formats/format.h"

namespace tovelka::formats {

// LIRC's pulse/space text, as mode2 prints and irsimsend writes it: one
// "pulse N" or "space N" line each. A capture is read as it streams in: the
// lines before the first duration are the capture tool's own (which device,
// which driver) and are skipped, as are "timeout N" lines and blank lines;
// consecutive pulses or spaces add up (at most to 2^32 - 1 us), and a space
// before the first pulse is the silence before the remote was pressed.
extern const TFormat Mode2Format;

}  // namespace tovelka::formats
