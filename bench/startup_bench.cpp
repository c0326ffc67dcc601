// Time from process start to the window being mapped on an X server: the real
// form against a plain Qt window with one label of the same size, both started
// from startup_probe, alternately. The moment is the X server's MapNotify, seen
// from outside the program, so everything the program does before the window
// appears counts, fonts included.
// Usage: startup_bench PROBE [RUNS]
// Without DISPLAY it runs itself again under xvfb-run, on a free display.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
    std::exit(1);
}

// Waits up to timeoutMs for the next top-level window to be mapped; false on
// timeout or when the child ends first (its status then in *status).
bool WaitForMap(Display* display, pid_t child, int timeoutMs, int* status, bool* ended) {
    const long long deadline = MonotonicNanoseconds() + timeoutMs * 1000000LL;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) return true;
        }
        if (waitpid(child, status, WNOHANG) == child) {
            *ended = true;
            return false;
        }
        const long long left = std::min(deadline - MonotonicNanoseconds(), 50000000LL);
        if (left <= 0) return false;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval wait{static_cast<time_t>(left / 1000000000LL), static_cast<suseconds_t>(left % 1000000000LL / 1000)};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
    }
}

// Milliseconds from just before the spawn to the MapNotify of the probe's window.
double TimeOneStart(Display* display, const std::string& probe, const char* mode) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(probe.c_str()), const_cast<char*>(mode), nullptr};

    XSync(display, True);  // nothing left over from the previous start
    const long long started = MonotonicNanoseconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ) != 0) Fail("cannot start " + probe);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    bool ended = false;
    const bool mapped = WaitForMap(display, pid, 20000, &status, &ended);
    const long long seen = MonotonicNanoseconds();

    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    if (ended) Fail(std::string("startup_probe ") + mode + " ended before its window was mapped");
    if (!mapped) Fail(std::string("no window of startup_probe ") + mode + " within 20 s");
    const bool endedWell =
        (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    if (!endedWell) Fail(std::string("startup_probe ") + mode + " failed");
    return (seen - started) / 1e6;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string LoadAverage() {
    double load[3] = {};
    if (getloadavg(load, 3) != 3) return "unknown";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench PROBE [RUNS]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::vector<char*> inner{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1024x768x24")};
        for (int i = 0; i < argc; ++i) inner.push_back(argv[i]);
        inner.push_back(nullptr);
        execvp("xvfb-run", inner.data());
        Fail("DISPLAY is not set and xvfb-run cannot be started");
    }
    const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
    if (runs < 1) Fail("RUNS must be a positive number");
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail(std::string("cannot open display ") + std::getenv("DISPLAY"));
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // The real form reads and writes TOVELKA.INI beside its executable: run a copy in a folder of its own.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tovelka-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string probe = (folder / "startup_probe").string();
    std::filesystem::copy_file(argv[1], probe);
    // Qt warns on every start without a runtime folder; Xvfb sessions have none.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime = folder / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    const std::string loadBefore = LoadAverage();
    TimeOneStart(display, probe, "form");  // warms the file cache and writes TOVELKA.INI, as a user's start finds it
    TimeOneStart(display, probe, "label");
    std::vector<double> form, label;
    for (int i = 0; i < runs; ++i) {
        form.push_back(TimeOneStart(display, probe, "form"));
        label.push_back(TimeOneStart(display, probe, "label"));
    }
    std::filesystem::remove_all(folder);
    XCloseDisplay(display);

    const double formMedian = Median(form), labelMedian = Median(label);
    std::printf("xcb on display %s, %d starts each, load average %s before, %s after\n", std::getenv("DISPLAY"), runs,
                loadBefore.c_str(), LoadAverage().c_str());
    std::printf("real form        median %7.1f ms  min %7.1f ms  max %7.1f ms\n", formMedian,
                *std::min_element(form.begin(), form.end()), *std::max_element(form.begin(), form.end()));
    std::printf("labelled window  median %7.1f ms  min %7.1f ms  max %7.1f ms\n", labelMedian,
                *std::min_element(label.begin(), label.end()), *std::max_element(label.begin(), label.end()));
    std::printf("ratio (median) %.2f\n", formMedian / labelMedian);
    return 0;
}
