/*
 * Moves what the capture scanner found into a read code, appending rows and warning messages after
 * those the code already holds.
 */
#include "formats/capture_reading.h"

namespace tovelka::formats {

void TCaptureReading::TakeInto(TReadCode& code) {
    TScanResult found = scanner_.Take();
    code.Rows.insert(code.Rows.end(), found.Rows.begin(), found.Rows.end());
    for (TScanWarning& warning : found.Warnings) code.Warnings.push_back(std::move(warning.Message));
}

}  // namespace tovelka::formats
