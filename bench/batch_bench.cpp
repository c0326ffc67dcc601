// The real tovelka-gen making 8,192 codes of one row each from one --batch
// text on standard input, in every format of the table, against the same
// program making one code ("tovelka-gen 0,12"). Each batch benchmark carries
// the ratio as its counter
// "per_single_code" (target: 10 or less, so that the cost of a code stays
// small next to starting the program); the single-code runs are timed between
// its own runs, so a load that comes and goes on the machine weighs on both.
// Before --batch, 8,192 codes took about 12.5 s as separate processes.
#include "formats/format_table.h"

#include "spawn_gen.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int BatchCodes = 8192;

struct TRun {
    int Status = -1;  // the exit status, or -1 when the program did not end normally
    long long OutputBytes = 0;
};

// One row a line, "SYSTEM,COMMAND", every system with every command in turn.
std::string BatchText() {
    std::string text;
    for (int i = 0; i < BatchCodes; ++i) text += std::to_string(i % 32) + ',' + std::to_string(i / 32 % 128) + '\n';
    return text;
}

const std::string Batch = BatchText();

// Runs tovelka-gen with the arguments, writes input to its standard input and
// reads all it prints, kept in *output when given. Input and output go through
// one poll loop: a batch prints far more than a pipe holds before it has read
// all its input.
TRun RunGen(const std::vector<std::string>& arguments, const std::string& input, std::string* output = nullptr) {
    std::signal(SIGPIPE, SIG_IGN);  // a program that ends early must not end the benchmark
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return {};
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = tovelka::bench::SpawnGen(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);

    TRun run;
    int inFd = toChild[1];
    if (pid >= 0) {
        fcntl(inFd, F_SETFL, O_NONBLOCK);
        std::size_t written = 0;
        if (input.empty()) {
            close(inFd);
            inFd = -1;
        }
        std::array<char, 65536> buffer;
        for (bool reading = true; reading;) {
            pollfd fds[2] = {{fromChild[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
            if (poll(fds, inFd >= 0 ? 2 : 1, -1) < 0) break;
            if (inFd >= 0 && fds[1].revents != 0) {
                const ssize_t n = write(inFd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n < 0 || written == input.size()) {
                    close(inFd);
                    inFd = -1;
                }
            }
            if (fds[0].revents != 0) {
                const ssize_t n = read(fromChild[0], buffer.data(), buffer.size());
                if (n <= 0) {
                    reading = false;
                } else {
                    run.OutputBytes += n;
                    if (output) output->append(buffer.data(), static_cast<std::size_t>(n));
                }
            }
        }
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
    }
    if (inFd >= 0) close(inFd);
    close(fromChild[0]);
    return run;
}

double SecondsOf(const std::vector<std::string>& arguments, const std::string& input) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(RunGen(arguments, input));
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::vector<std::string> SingleCode{"0,12"};

// A batch printed whole: every code there, the last one included: a line
// each for the formats of one code per line, the last name for the named
// ones.
bool IsWholeBatch(const tovelka::formats::TFormat& format, const std::string& output) {
    if (format.CodePerLine) {
        long long lines = 0;
        for (const char c : output) lines += c == '\n';
        return lines == BatchCodes;
    }
    if (output.find("CODE_") == std::string::npos) return !output.empty();  // codes without names
    const std::string last = "CODE_" + std::to_string(BatchCodes);
    return output.find(last) != std::string::npos &&
           output.find("CODE_" + std::to_string(BatchCodes + 1)) == std::string::npos;
}

void BM_Baseline_OneCodeProcess(benchmark::State& state) {
    std::string output;
    if (RunGen(SingleCode, "", &output).Status != 0 || output.empty()) {
        state.SkipWithError("tovelka-gen 0,12 failed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(RunGen(SingleCode, ""));
}
BENCHMARK(BM_Baseline_OneCodeProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Batch8192Codes(benchmark::State& state, const tovelka::formats::TFormat* format) {
    const std::vector<std::string> arguments{"--format", std::string(format->Name), "--batch", "-"};
    std::string output;
    const TRun first = RunGen(arguments, Batch, &output);
    if (first.Status != 0 || !IsWholeBatch(*format, output)) {
        state.SkipWithError(("the " + std::string(format->Name) + " batch failed or left codes out").c_str());
        return;
    }
    double batchSeconds = 0, singleSeconds = 0;
    for (auto _ : state) {
        batchSeconds += SecondsOf(arguments, Batch);
        state.PauseTiming();
        singleSeconds += SecondsOf(SingleCode, "");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * BatchCodes);
    state.SetBytesProcessed(state.iterations() * first.OutputBytes);
    state.counters["per_single_code"] = batchSeconds / singleSeconds;
}

// One benchmark for every row of the table.
const bool Registered = [] {
    for (const tovelka::formats::TFormat* format : tovelka::formats::Formats())
        benchmark::RegisterBenchmark(("BM_Batch8192Codes/" + std::string(format->Name)).c_str(), BM_Batch8192Codes,
                                     format)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

}  // namespace
