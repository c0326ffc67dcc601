// Building the longest code line against copying a text of the same size.
#include "codegen/code_line.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace tovelka;

const std::vector<TCodeRow> TenRows(RowCount, TCodeRow{true, true, 21, 85, 878});
const std::vector<TCodeRow> OneRow{TCodeRow{true, false, 0, 12, 25}};

void BM_BuildCodeLine_TenInternalRows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildCodeLine(cfInternal, TenRows));
    state.SetBytesProcessed(state.iterations() * 53807);
}
BENCHMARK(BM_BuildCodeLine_TenInternalRows);

void BM_BuildCodeLine_OneProntoRow(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(BuildCodeLine(cfPronto, OneRow));
}
BENCHMARK(BM_BuildCodeLine_OneProntoRow);

// Baseline: the cheapest way to produce a 53,807-character string.
void BM_Baseline_Copy53807Bytes(benchmark::State& state) {
    const std::string source(53807, 'A');
    for (auto _ : state) {
        std::string copy(source);
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(state.iterations() * 53807);
}
BENCHMARK(BM_Baseline_Copy53807Bytes);

}  // namespace
