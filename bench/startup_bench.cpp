// Time from process start to the window first shown: the real form against a
// bare Qt window, both started the same way (startup_probe), alternately.
// Usage: startup_bench PROBE [RUNS]   (QT_QPA_PLATFORM defaults to offscreen)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Milliseconds from just before the spawn to the moment the probe saw its window exposed.
double TimeOneStart(const std::string& probe, const char* mode) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv{const_cast<char*>(probe.c_str()), const_cast<char*>(mode), nullptr};

    const long long started = MonotonicNanoseconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ) != 0) std::exit(1);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    char buffer[64] = {};
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer - 1);
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_probe %s failed\n", mode);
        std::exit(1);
    }
    return (std::atoll(buffer) - started) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench PROBE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // The real form reads and writes TOVELKA.INI beside its executable: run a copy in a folder of its own.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tovelka-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string probe = (folder / "startup_probe").string();
    std::filesystem::copy_file(argv[1], probe);

    TimeOneStart(probe, "form");  // warm the file cache for both
    TimeOneStart(probe, "bare");
    std::vector<double> form, bare;
    for (int i = 0; i < runs; ++i) {
        form.push_back(TimeOneStart(probe, "form"));
        bare.push_back(TimeOneStart(probe, "bare"));
    }
    std::filesystem::remove_all(folder);

    const double formMedian = Median(form), bareMedian = Median(bare);
    std::printf("platform %s, %d starts each\n", std::getenv("QT_QPA_PLATFORM"), runs);
    std::printf("real form   median %7.1f ms  max %7.1f ms\n", formMedian, *std::max_element(form.begin(), form.end()));
    std::printf("bare window median %7.1f ms  max %7.1f ms\n", bareMedian, *std::max_element(bare.begin(), bare.end()));
    std::printf("ratio (median) %.2f\n", formMedian / bareMedian);
    return 0;
}
