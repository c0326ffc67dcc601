// Finding the frames in a capture of 10 million durations against the
// strict reading (DecodeDurations) of a clean capture of the same length.
// Each scan benchmark carries the ratio as its counter "per_strict" (target:
// 2 or less), from as many strict readings timed right after its own loop:
//   Clean: our own frames only.
//   JunkBetween/N: noise and a pause after every N frames; the strict
//     reading is not needed, the scan does it all, and a warning for each
//     stretch of junk, its text included, is a good part of the work.
//   JunkAtTheEnd: noise after the last frame only.
//   BackToBack: our own frames without delay; the scan, then the strict
//     reading.
//
// BM_Recover_* report how many of our own codes the scan gets back whole
// after damaging them one way, as the counters "recovered" of "codes".
#include "codegen/rc5_frame_scan.h"
#include "codegen/rc5_timing.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace tovelka;

constexpr std::size_t CaptureSize = 10'000'000;

std::vector<TPlacedDuration> Placed(const TDurations& durations) {
    std::vector<TPlacedDuration> placed;
    placed.reserve(durations.size());
    for (const std::uint32_t microseconds : durations) placed.push_back({microseconds, placed.size() + 1});
    return placed;
}

TCodeRow RowNumber(std::size_t i) {
    return TCodeRow{true, i % 2 == 1, static_cast<std::uint16_t>(i % 32), static_cast<std::uint16_t>((7 * i) % 128),
                    static_cast<std::uint16_t>(25 + i % 100)};
}

// Frames, junk after every framesPerJunk of them, until the capture holds
// size durations.
TDurations Capture(std::size_t size, const TDurations& junk = {}, std::size_t framesPerJunk = 1) {
    TDurations durations;
    durations.reserve(size + 64);
    for (std::size_t i = 0; durations.size() < size; ++i) {
        AppendRC5Durations(durations, RowNumber(i));
        if ((i + 1) % framesPerJunk == 0) durations.insert(durations.end(), junk.begin(), junk.end());
    }
    return durations;
}

const TDurations Junk = {300, 700, 3000, 5000};

const std::vector<TPlacedDuration>& CleanCapture() {
    static const std::vector<TPlacedDuration> capture = Placed(Capture(CaptureSize));
    return capture;
}

// Processor time, not wall time: the ratio should not depend on what else
// the machine runs meanwhile.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The capture as the readers scan it: a duration at a time, in pieces cut
// at silences.
TScanResult ScanAsReadersDo(const std::vector<TPlacedDuration>& capture) {
    TCaptureScanner scanner("value", false);
    for (const TPlacedDuration& duration : capture) scanner.Add(duration);
    scanner.Finish(capture.back().Place + 1, "the end of the durations");
    return scanner.Take();
}

void ScanAgainstStrict(benchmark::State& state, const std::vector<TPlacedDuration>& capture) {
    const std::vector<TPlacedDuration>& clean = CleanCapture();
    double start = CpuSeconds();
    for (auto _ : state) benchmark::DoNotOptimize(ScanAsReadersDo(capture));
    const double scanSeconds = CpuSeconds() - start;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(capture.size()));

    // The baseline: as many strict readings of a clean capture, right after.
    start = CpuSeconds();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
        benchmark::DoNotOptimize(DecodeDurations(clean, "value"));
    state.counters["per_strict"] = scanSeconds / (CpuSeconds() - start) *
                                   (static_cast<double>(clean.size()) / static_cast<double>(capture.size()));
}

void BM_Scan_Clean(benchmark::State& state) {
    ScanAgainstStrict(state, CleanCapture());
}
BENCHMARK(BM_Scan_Clean)->Unit(benchmark::kMillisecond);

// Junk after every state.range(0) frames: a skipped stretch and its warning
// every 28 or every 244 durations.
void BM_Scan_JunkBetween(benchmark::State& state) {
    const std::vector<TPlacedDuration> capture =
        Placed(Capture(CaptureSize, Junk, static_cast<std::size_t>(state.range(0))));
    ScanAgainstStrict(state, capture);
}
BENCHMARK(BM_Scan_JunkBetween)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_Scan_JunkAtTheEnd(benchmark::State& state) {
    static const std::vector<TPlacedDuration> capture = [] {
        TDurations durations = Capture(CaptureSize - Junk.size());
        durations.insert(durations.end(), Junk.begin(), Junk.end());
        return Placed(durations);
    }();
    ScanAgainstStrict(state, capture);
}
BENCHMARK(BM_Scan_JunkAtTheEnd)->Unit(benchmark::kMillisecond);

// Frames back to back without delay, as in our own codes: the scan takes
// them for a longer stream, and the strict reading, asked after it, reads
// them whole.
void BM_Scan_BackToBack(benchmark::State& state) {
    static const std::vector<TPlacedDuration> capture = [] {
        TDurations durations;
        durations.reserve(CaptureSize + 64);
        for (std::size_t i = 0; durations.size() < CaptureSize; ++i) {
            TCodeRow row = RowNumber(i);
            row.Delay = 0;
            AppendRC5Durations(durations, row);
        }
        return Placed(durations);
    }();
    ScanAgainstStrict(state, capture);
}
BENCHMARK(BM_Scan_BackToBack)->Unit(benchmark::kMillisecond);

// ---- What the scan gets back of damaged codes

constexpr int CodeCount = 1000;

// One of our codes: 1 to 3 frames with any delay the generator takes, and
// where each frame begins among its durations.
struct TOwnCode {
    std::vector<TCodeRow> Rows;
    TDurations Durations;
    std::vector<std::size_t> FrameStarts;
};

TOwnCode RandomCode(std::mt19937& random) {
    TOwnCode code;
    const int frames = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < frames; ++i) {
        const TCodeRow row{true, std::uniform_int_distribution<int>(0, 1)(random) == 1,
                           static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 31)(random)),
                           static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 127)(random)),
                           static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0, 5000)(random))};
        code.Rows.push_back(row);
        code.FrameStarts.push_back(code.Durations.size());
        AppendRC5Durations(code.Durations, row);
    }
    return code;
}

std::uint32_t Between(std::mt19937& random, std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(random);
}

// The last frame once more, cut off by the end of the capture: its first
// durations, at least one, at most all but its last mark and lead-out.
TDurations CutOffRepeat(const TOwnCode& code, std::mt19937& random) {
    TDurations durations = code.Durations;
    const std::size_t last = code.FrameStarts.back();
    const std::size_t count = Between(random, 1, static_cast<std::uint32_t>(code.Durations.size() - last - 2));
    durations.insert(durations.end(), code.Durations.begin() + static_cast<std::ptrdiff_t>(last),
                     code.Durations.begin() + static_cast<std::ptrdiff_t>(last + count));
    return durations;
}

// One glitch of 20 to 195 us in every frame, splitting any mark or space of
// it (its lead-out too) without changing how long the run lasts.
TDurations Glitches(const TOwnCode& code, std::mt19937& random) {
    TDurations durations;
    for (std::size_t f = 0; f < code.FrameStarts.size(); ++f) {
        const std::size_t begin = code.FrameStarts[f];
        const std::size_t end = f + 1 < code.FrameStarts.size() ? code.FrameStarts[f + 1] : code.Durations.size();
        const std::size_t split =
            Between(random, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - 1));
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t run = code.Durations[i];
            if (i != split) {
                durations.push_back(run);
                continue;
            }
            const std::uint32_t glitch = Between(random, 20, 195);
            const std::uint32_t before = Between(random, 200, run - glitch - 200);
            durations.insert(durations.end(), {before, glitch, run - glitch - before});
        }
    }
    return durations;
}

// A mark of 1 to 10 ms and a space of 1 to 30 ms before the code.
TDurations LeadingNoise(const TOwnCode& code, std::mt19937& random) {
    TDurations durations = {Between(random, 1000, 10000), Between(random, 1000, 30000)};
    durations.insert(durations.end(), code.Durations.begin(), code.Durations.end());
    return durations;
}

// The first mark of every frame 100 to 450 us short, as a receiver's
// demodulator leaves it.
TDurations ShortFirstMarks(const TOwnCode& code, std::mt19937& random) {
    TDurations durations = code.Durations;
    for (const std::size_t start : code.FrameStarts) durations[start] -= Between(random, 100, 450);
    return durations;
}

std::vector<TDecodedRow> WithoutPlaces(std::vector<TDecodedRow> rows) {
    for (TDecodedRow& row : rows) row.Token = 0;
    return rows;
}

void Recover(benchmark::State& state, const std::function<TDurations(const TOwnCode&, std::mt19937&)>& damage) {
    int recovered = 0;
    for (auto _ : state) {
        std::mt19937 random(20);
        recovered = 0;
        for (int i = 0; i < CodeCount; ++i) {
            const TOwnCode code = RandomCode(random);
            const std::vector<TDecodedRow> expected = WithoutPlaces(DecodeDurations(Placed(code.Durations), "value"));
            try {
                if (WithoutPlaces(ScanDurations(Placed(damage(code, random)), "value").Rows) == expected) ++recovered;
            } catch (const EDecodeError&) {}
        }
    }
    state.counters["recovered"] = recovered;
    state.counters["codes"] = CodeCount;
}

void BM_Recover_CutOffRepeat(benchmark::State& state) {
    Recover(state, CutOffRepeat);
}
BENCHMARK(BM_Recover_CutOffRepeat)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Recover_Glitches(benchmark::State& state) {
    Recover(state, Glitches);
}
BENCHMARK(BM_Recover_Glitches)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Recover_LeadingNoise(benchmark::State& state) {
    Recover(state, LeadingNoise);
}
BENCHMARK(BM_Recover_LeadingNoise)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Recover_ShortFirstMarks(benchmark::State& state) {
    Recover(state, ShortFirstMarks);
}
BENCHMARK(BM_Recover_ShortFirstMarks)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
