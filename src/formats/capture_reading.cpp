#include "formats/capture_reading.h"

namespace tovelka::formats {

void TCaptureReading::TakeInto(TReadCode& code) {
    TScanResult found = scanner_.Take();
    code.Rows.insert(code.Rows.end(), found.Rows.begin(), found.Rows.end());
    for (TScanWarning& warning : found.Warnings) code.Warnings.push_back(std::move(warning.Message));
}

void ReadCapture(std::span<const TPlacedDuration> durations, std::string_view placeName, std::string_view endName,
                 const TReaderOptions& options, TReadCode& code) {
    TCaptureReading reading(placeName, options);
    for (const TPlacedDuration& duration : durations) reading.Add(duration);
    reading.Finish(durations.empty() ? 1 : durations.back().Place + 1, endName);
    reading.TakeInto(code);
}

}  // namespace tovelka::formats
