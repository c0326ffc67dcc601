// Exporting a 1 MB code text as an ASCII file against the least a safe save
// of the same bytes does: one write into the file and a sync. The export
// benchmark carries the ratio as its counter "per_plain_write" (target: 3 or
// less), from as many plain writes timed right after its own loop.
#include "export/code_file_writers.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> OneMegabyte{std::string(1 << 20, 'A')};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovelka-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

void PlainWrite(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const std::string& bytes = OneMegabyte.front();
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
}

void BM_WriteASCIICodeFile_OneMegabyte(benchmark::State& state) {
    const std::string folder = BenchFolder();
    const std::string path = folder + "/code.txt";
    Clock::time_point start = Clock::now();
    for (auto _ : state) tovelka::WriteASCIICodeFile(OneMegabyte, path);
    const double exportSeconds = SecondsSince(start);
    state.SetBytesProcessed(state.iterations() * (1 << 20));

    // The baseline: as many plain writes of the same bytes, right after.
    start = Clock::now();
    for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) PlainWrite(path);
    state.counters["per_plain_write"] = exportSeconds / SecondsSince(start);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteASCIICodeFile_OneMegabyte)->Unit(benchmark::kMillisecond);

}  // namespace
