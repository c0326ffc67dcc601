#pragma once

#include "codegen/rc5_timing.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// Raw signed timings on one line, the convention of IrScrutinizer and
// IrpTransmogrifier: "+892 -892 +1783 ... -24993", marks positive, spaces
// negative, beginning with a mark. No line end.
std::string RawTimingsText(const TDurations& durations);

// Whether a line is raw timings by its shape: its first token is a sign
// and a digit.
bool LooksLikeRawTimings(std::string_view line);

// Reads a line of raw timings back into frames. Tokens are separated by
// blanks and counted from 1 in errors; the signs must alternate, beginning
// with "+". Throws EDecodeError.
std::vector<TDecodedRow> DecodeRawTimings(std::string_view line);

// LIRC's pulse/space text, as mode2 prints and irsimsend writes it: one
// "pulse N" or "space N" line each, every line ended by a line feed.
std::string Mode2Text(const TDurations& durations);

// A mode2 capture read a line at a time. The lines before the first
// duration are the capture tool's own (which device, which driver) and are
// skipped, as are "timeout N" lines; consecutive pulses or spaces add up,
// and a space before the first pulse is the silence before the remote was
// pressed. Holds the durations until Finish().
class TMode2Reader {
public:
    // Whether a line is a mode2 duration ("pulse N", "space N", "timeout N").
    static bool IsDurationLine(std::string_view line);

    // Throws EDecodeError (place "line") for a line that is not a duration
    // once the durations have begun (blank lines are skipped).
    void AddLine(std::string_view line, std::size_t number);
    // The frames of the whole capture, in order. Throws EDecodeError.
    std::vector<TDecodedRow> Finish(std::size_t linesRead);

private:
    std::vector<TPlacedDuration> durations_;
    bool started_ = false;
    bool lastWasPulse_ = false;
};

}  // namespace tovelka
