/*
 * TPieceWriter holds text and hands it to the sink once 64 KiB or more are held, or on Finish.
 * ForEachDuration expands each enabled row into its durations and numbers them across the whole
 * code.
 */
#include "formats/written_text.h"

namespace tovelka::formats {
namespace {

constexpr std::size_t PieceBytes = 64 * 1024;

}  // namespace

void TPieceWriter::Flush() {
    // A piece can exceed 64 KiB by the last token appended before this call.
    if (piece_.size() >= PieceBytes) Finish();
}

void TPieceWriter::Finish() {
    if (piece_.empty()) return;
    out_.Write(piece_);
    piece_.clear();
}

void ForEachDuration(const TRowSequence& rows, const std::function<void(std::uint32_t, std::size_t)>& visit) {
    // The index runs across rows, so pulse and space keep alternating from one row to the next.
    std::size_t index = 0;
    TDurations durations;
    rows.ForEach([&](const TCodeRow& row) {
        if (!row.Enabled) return;
        durations.clear();
        AppendRC5Durations(durations, row);
        for (const std::uint32_t microseconds : durations) visit(microseconds, index++);
    });
}

std::size_t DurationCount(const TRowSequence& rows) {
    std::size_t count = 0;
    ForEachDuration(rows, [&](std::uint32_t, std::size_t) { ++count; });
    return count;
}

}  // namespace tovelka::formats
