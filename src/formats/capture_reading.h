#pragma once

#include "codegen/rc5_frame_scan.h"
#include "formats/format.h"

namespace tovelka::formats {

// The frames of a capture's durations, for every reader of a capture (raw
// timings, mode2, raw codes of a lircd.conf, Flipper raw signals, ...): found
// among whatever else the capture holds, with a warning for each stretch
// skipped and each glitch merged, or read strictly with --strict. Durations
// are given one at a time, so a capture is held a piece at a time.
class TCaptureReading {
public:
    TCaptureReading(std::string_view placeName, const TReaderOptions& options)
        : scanner_(placeName, options.Strict) {}

    // Throws EDecodeError (strict reading only).
    void Add(const TPlacedDuration& duration) { scanner_.Add(duration); }
    // Throws EDecodeError when the capture held no frame.
    void Finish(std::size_t end, std::string_view endName) { scanner_.Finish(end, endName); }

    // What was found so far goes into the code: its rows and warnings added.
    void TakeInto(TReadCode& code);

private:
    TCaptureScanner scanner_;
};

}  // namespace tovelka::formats
