// Decoding the longest code line against encoding the same line. The decode
// benchmark carries the ratio as its counter "per_encode" (target: 3 or
// less), from as many encodings timed right after its own loop.
#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace tovelka;
using Clock = std::chrono::steady_clock;

// Ten different frames with delays that fit: the internal line of 53,807
// characters.
std::vector<TCodeRow> TenRows() {
    std::vector<TCodeRow> rows;
    for (int i = 0; i < RowCount; ++i)
        rows.push_back(TCodeRow{true, i % 2 == 1, static_cast<std::uint16_t>(3 * i), static_cast<std::uint16_t>(13 * i),
                                static_cast<std::uint16_t>(87 * i)});
    return rows;
}

const std::vector<TCodeRow> Rows = TenRows();

void EncodeOnce() {
    benchmark::DoNotOptimize(BuildCodeLine(cfInternal, Rows));
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_Encode_TenInternalRows(benchmark::State& state) {
    for (auto _ : state) EncodeOnce();
    state.SetBytesProcessed(state.iterations() * 53807);
}
BENCHMARK(BM_Encode_TenInternalRows);

void BM_Decode_TenInternalRows(benchmark::State& state) {
    const std::string line = BuildCodeLine(cfInternal, Rows).Line;
    if (line.size() != 53807 || DecodeCodeLine(line).Rows.size() != Rows.size()) {
        state.SkipWithError("not the ten-row internal line");
        return;
    }
    Clock::time_point start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeCodeLine(line));
    const double decodeSeconds = SecondsSince(start);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));

    // The baseline: as many encodings of the same line, right after.
    start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) EncodeOnce();
    state.counters["per_encode"] = decodeSeconds / SecondsSince(start);
}
BENCHMARK(BM_Decode_TenInternalRows);

}  // namespace
