// Finding the frames in a capture (ScanDurations). From the bytes: a code of
// 1 to 10 rows in range, and junk of any durations (glitches, runs of RC5
// timing, anything) before, between and after its frames.
//
// - The code alone, its frames back to back with any delay, reads exactly
//   as the strict reading (DecodeDurations) reads it, without warnings.
// - With the junk, the capture still gives every frame of the code, in
//   order, at its place, and a warning for what it skipped; any other row
//   and every warning lie within the junk. For the frames to stand apart,
//   a frame with junk after it has a delay of 3 ms or more (a lead-out of
//   at least 2.7 ms), junk begins with a mark of 200 us or more (no glitch
//   merged into the lead-out before it) and ends with a space of 2.7 ms or
//   more.

#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "codegen/rc5_frame_scan.h"
#include "codegen/rc5_timing.h"
#include "capture_junk.h"
#include "fuzz_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tovelka;
using fuzz::Junk;

std::vector<TPlacedDuration> Placed(const TDurations& durations) {
    std::vector<TPlacedDuration> placed;
    for (const std::uint32_t microseconds : durations) placed.push_back({microseconds, placed.size() + 1});
    return placed;
}

std::string RowsText(const std::vector<TDecodedRow>& rows) {
    std::string text;
    for (const TDecodedRow& row : rows)
        text += std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
                (row.Toggle ? '1' : '0') + (row.Saturated ? "s" : "") + '@' + std::to_string(row.Token) + ' ';
    return text;
}

std::string DurationsText(const TDurations& durations) {
    std::string text;
    for (const std::uint32_t microseconds : durations) text += std::to_string(microseconds) + ' ';
    return text;
}

TCodeRow RandomRow(FuzzedDataProvider& input, std::uint16_t shortestDelay) {
    return TCodeRow{true, input.ConsumeBool(), input.ConsumeIntegralInRange<std::uint16_t>(0, MaxSystem),
                    input.ConsumeIntegralInRange<std::uint16_t>(0, MaxCommand),
                    input.ConsumeIntegralInRange<std::uint16_t>(shortestDelay, MaxDelay)};
}

void CheckCodeReadsStrictly(FuzzedDataProvider& input) {
    std::vector<TCodeRow> rows(input.ConsumeIntegralInRange<std::size_t>(1, RowCount));
    for (TCodeRow& row : rows) row = RandomRow(input, 0);
    const std::vector<TPlacedDuration> placed = Placed(CodeDurations(rows));
    const TScanResult scan = ScanDurations(placed, "value");
    const std::vector<TDecodedRow> strict = DecodeDurations(placed, "value");
    FUZZ_CHECK(scan.Rows == strict && scan.Warnings.empty(), "scanned \"%s\" with %zu warnings, read \"%s\" strictly",
               RowsText(scan.Rows).c_str(), scan.Warnings.size(), RowsText(strict).c_str());
}

void CheckFramesAmongJunk(FuzzedDataProvider& input) {
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, RowCount);
    TDurations capture;
    std::vector<TDecodedRow> expected;
    std::vector<std::pair<std::size_t, std::size_t>> junkPlaces;  // first and last place of each junk
    bool anyJunk = false;
    const auto addJunk = [&](const TDurations& junk) {
        if (junk.empty()) return;
        anyJunk = true;
        junkPlaces.push_back({capture.size() + 1, capture.size() + junk.size()});
        capture.insert(capture.end(), junk.begin(), junk.end());
    };

    addJunk(Junk(input));
    for (std::size_t i = 0; i < count; ++i) {
        const TCodeRow row = RandomRow(input, fuzz::ShortestDelayBeforeJunk);
        const std::size_t place = capture.size() + 1;
        AppendRC5Durations(capture, row);
        expected.push_back(TDecodedRow{false, row.Toggle, row.System, row.Command,
                                       std::min<std::uint32_t>(row.Delay, MaxProntoDelay), row.Delay > MaxProntoDelay,
                                       place});
        addJunk(Junk(input));
    }

    const auto inJunk = [&](std::size_t place) {
        return std::any_of(junkPlaces.begin(), junkPlaces.end(),
                           [&](const auto& junk) { return place >= junk.first && place <= junk.second; });
    };
    const std::vector<TPlacedDuration> placed = Placed(capture);
    const TScanResult scan = ScanDurations(placed, "value");
    std::size_t found = 0;
    for (const TDecodedRow& row : scan.Rows) {
        if (found < expected.size() && row.Token == expected[found].Token) {
            FUZZ_CHECK(row == expected[found], "frame %zu read as \"%s\", expected \"%s\" in %s", found + 1,
                       RowsText({row}).c_str(), RowsText({expected[found]}).c_str(), DurationsText(capture).c_str());
            ++found;
            continue;
        }
        FUZZ_CHECK(inJunk(row.Token), "a row \"%s\" outside the junk, expected \"%s\" in %s", RowsText({row}).c_str(),
                   RowsText(expected).c_str(), DurationsText(capture).c_str());
    }
    FUZZ_CHECK(found == expected.size(), "found \"%s\", expected \"%s\" in %s", RowsText(scan.Rows).c_str(),
               RowsText(expected).c_str(), DurationsText(capture).c_str());
    for (const TScanWarning& warning : scan.Warnings)
        FUZZ_CHECK(inJunk(warning.Place), "warning outside the junk: %s", warning.Message.c_str());
    // Junk that reads as nothing but frames of its own needs no warning.
    FUZZ_CHECK(!anyJunk || !scan.Warnings.empty() || scan.Rows.size() > expected.size(), "no warning for junk in %s",
               DurationsText(capture).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CheckCodeReadsStrictly(input);
    CheckFramesAmongJunk(input);
    return 0;
}
