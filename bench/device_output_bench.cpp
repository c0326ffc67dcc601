// The real tovelka-gen writing 36.7 MB of text (682 batch lines of ten
// internal-layout codes) with "-o /dev/null", against the same run writing
// to standard output, itself on /dev/null. The benchmark carries the ratio as
// its counter "per_stdout" (target: 2 or less: a device gets the text in
// buffers, as standard output does); the standard-output runs are timed
// between its own runs, so a load that comes and goes weighs on both.
// With a write per byte, -o /dev/null took over a minute against half a
// second.
#include "spawn_gen.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BatchLines = 682;
const char* const TenRows = "0,12 5,12,100,1 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8\n";

// The exit status, or -1 when the program did not end normally.
int RunGen(const std::vector<std::string>& arguments) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = tovelka::bench::SpawnGen(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

double SecondsOf(const std::vector<std::string>& arguments) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(RunGen(arguments));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_OutputToDevNull_36MB(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "tovelka-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) std::abort();
    const std::string batch = folder + "/batch.txt";
    {
        std::ofstream text(batch);
        for (int i = 0; i < BatchLines; ++i) text << TenRows;
    }
    const std::vector<std::string> toStdout{"--format", "internal", "--batch", batch};
    std::vector<std::string> toDevice = toStdout;
    toDevice.insert(toDevice.end(), {"-o", "/dev/null"});
    if (RunGen(toStdout) != 0 || RunGen(toDevice) != 0) {
        state.SkipWithError("tovelka-gen failed");
        std::filesystem::remove_all(folder);
        return;
    }
    double deviceSeconds = 0, stdoutSeconds = 0;
    for (auto _ : state) {
        deviceSeconds += SecondsOf(toDevice);
        state.PauseTiming();
        stdoutSeconds += SecondsOf(toStdout);
        state.ResumeTiming();
    }
    state.counters["per_stdout"] = deviceSeconds / stdoutSeconds;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_OutputToDevNull_36MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
