// The most memory tovelka-gen holds at once, for inputs far larger than one
// code: 1 GB of mode2 capture decoded, one --batch line of 5 MB of rows
// encoded, and a 60 MB Flipper file decoded. Each benchmark carries the
// peak resident size of the real program (counter "peak_MB", target: under
// 16) and its ratio to the peak of "tovelka-gen 0,12" measured in the same
// run ("per_one_code"). Before the formats streamed, the capture took 2.1 GB
// and a batch line of 500 KB 1.59 GB.
#include "formats/flipper_ir.h"
#include "formats/format_table.h"
#include "formats/written_text.h"

#include "spawn_gen.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tovelka;

struct TRun {
    int Status = -1;
    double PeakMegabytes = 0;
};

// The peak resident size of a running process so far, in kilobytes (0 once
// it has ended). The child's own counter is read: getrusage would also count
// the benchmark's memory, which the child shares until it starts the program.
long PeakKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return 0;
}

// Runs tovelka-gen with its standard output thrown away; input, when there
// is a writer, is made piece by piece straight into its standard input, so
// the benchmark holds no more than a piece of it either. The peak is read
// every few milliseconds while the program runs; settle gives it time to
// start before its input comes.
TRun RunGen(const std::vector<std::string>& arguments,
            const std::function<bool(const std::function<bool(const std::string&)>&)>& writeInput = {},
            std::chrono::milliseconds settle = std::chrono::milliseconds(0)) {
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const pid_t pid = tovelka::bench::SpawnGen(arguments, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    TRun run;
    if (pid >= 0) {
        std::atomic<bool> ended = false;
        std::atomic<long> peak = 0;
        std::thread watcher([&] {
            while (!ended) {
                peak = std::max(peak.load(), PeakKilobytes(pid));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        std::this_thread::sleep_for(settle);
        if (writeInput)
            writeInput([&](const std::string& piece) {
                for (std::size_t written = 0; written < piece.size();) {
                    const ssize_t n = write(toChild[1], piece.data() + written, piece.size() - written);
                    if (n <= 0) return false;
                    written += static_cast<std::size_t>(n);
                }
                return true;
            });
        close(toChild[1]);
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.Status = WEXITSTATUS(status);
        ended = true;
        watcher.join();
        run.PeakMegabytes = peak / 1024.0;
    } else {
        close(toChild[1]);
    }
    return run;
}

// The text a format writes for one code.
std::string CodeText(const formats::TFormat& format, const std::string& name, const std::vector<TCodeRow>& rows,
                     bool withBeginning) {
    const std::unique_ptr<formats::TCodeWriter> writer = format.MakeWriter({});
    formats::TTextCollector text;
    if (withBeginning) writer->Begin(text);
    writer->Code(name, formats::TRowSpan(rows), text);
    return text.Text();
}

// The program at rest: reading one short code from an input that is slow
// to come.
double OneCodePeak() {
    return RunGen({"--decode", "--from", "-"}, [](const auto& write) { return write("0000 0070 0000 0000\n"); },
                  std::chrono::milliseconds(200))
        .PeakMegabytes;
}

void Report(benchmark::State& state, const TRun& run, int expectedStatus) {
    if (run.Status != expectedStatus) {
        state.SkipWithError(("tovelka-gen ended with " + std::to_string(run.Status)).c_str());
        return;
    }
    state.counters["peak_MB"] = run.PeakMegabytes;
    state.counters["per_one_code"] = run.PeakMegabytes / OneCodePeak();
}

const std::vector<TCodeRow> TwoFrames = {{true, false, 0, 12, 25}, {true, true, 5, 70, 100}};

void BM_Mode2Capture1GB(benchmark::State& state) {
    const std::string code = CodeText(*formats::FindFormat("mode2"), "", TwoFrames, false);
    std::string piece;
    while (piece.size() < (1 << 20)) piece += code;
    const long long pieces = (1000LL << 20) / static_cast<long long>(piece.size());
    for (auto _ : state) {
        const TRun run = RunGen({"--decode", "--from", "-"}, [&](const auto& write) {
            for (long long i = 0; i < pieces; ++i)
                if (!write(piece)) return false;
            return true;
        });
        state.SetBytesProcessed(pieces * static_cast<long long>(piece.size()));
        Report(state, run, 0);
    }
}
BENCHMARK(BM_Mode2Capture1GB)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_BatchLineOf5MB(benchmark::State& state) {
    std::string row_text;
    for (int i = 0; row_text.size() < (5 << 20); ++i)
        row_text += ' ' + std::to_string(i % 32) + ',' + std::to_string(i % 128);
    for (auto _ : state) {
        const TRun run = RunGen({"--format", "raw", "--batch", "-"}, [&](const auto& write) {
            return write("LONG:" + row_text + "\n");
        });
        state.SetBytesProcessed(static_cast<long long>(row_text.size()));
        Report(state, run, 0);
    }
}
BENCHMARK(BM_BatchLineOf5MB)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_FlipperFileOf60MB(benchmark::State& state) {
    const formats::TFormat& flipper = formats::FlipperIrFormat;
    const std::string header = CodeText(flipper, "FIRST", TwoFrames, true);
    const std::string signal = CodeText(flipper, "NEXT", TwoFrames, false);
    const long long signals = (60LL << 20) / static_cast<long long>(signal.size());
    for (auto _ : state) {
        const TRun run = RunGen({"--decode", "--from", "-"}, [&](const auto& write) {
            if (!write(header)) return false;
            std::string piece;
            for (long long i = 0; i < signals; ++i) {
                piece += signal;
                if (piece.size() >= (1 << 20) || i + 1 == signals) {
                    if (!write(piece)) return false;
                    piece.clear();
                }
            }
            return true;
        });
        state.SetBytesProcessed(signals * static_cast<long long>(signal.size()));
        Report(state, run, 0);
    }
}
BENCHMARK(BM_FlipperFileOf60MB)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
