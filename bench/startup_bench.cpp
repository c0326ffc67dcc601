// Time from process start to the window being mapped on an X server, seen
// from outside the program (the X server's MapNotify), so everything the
// program does before the window appears counts: loading its libraries,
// static initialisers, plug-ins and fonts included. Two pairs, interleaved:
// - as a user meets it: the real tovelka executable, with a settings file
//   present, against startup_baseline, a Qt Widgets program of one label that
//   links nothing else;
// - the probe: startup_probe's real form against its labelled window, one
//   executable, so both load the same libraries: what the form itself costs.
// Usage: startup_bench [RUNS [TOVELKA]]   (TOVELKA: another tovelka executable
// to time, say an older build, instead of the one built with this bench)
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

// Takes the CLIPBOARD selection from whoever holds it, so that a program
// ended next hands no code over to a clipboard server of its own.
void TakeClipboard(Display* display, Window owner) {
    XSetSelectionOwner(display, XInternAtom(display, "CLIPBOARD", False), owner, CurrentTime);
    XSync(display, False);
}

// Milliseconds from just before the spawn to the MapNotify of the program's window.
double TimeOneStart(Display* display, Window clipboardOwner, const std::string& program, const char* mode) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    if (*mode) argv.push_back(const_cast<char*>(mode));
    argv.push_back(nullptr);
    const std::string name = std::filesystem::path(program).filename().string() + (*mode ? " " : "") + mode;

    XSync(display, True);  // nothing left over from the previous start
    const long long started = MonotonicNanoseconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        Fail("cannot start " + program);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    bool ended = false;
    const bool mapped = WaitForMap(display, pid, 20000, &status, &ended);
    const long long seen = MonotonicNanoseconds();

    if (!ended) {
        TakeClipboard(display, clipboardOwner);
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    if (ended) Fail(name + " ended before its window was mapped");
    if (!mapped) Fail("no window of " + name + " within 20 s");
    const bool endedWell =
        (WIFEXITED(status) && WEXITSTATUS(status) == 0) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    if (!endedWell) Fail(name + " failed");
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

struct TFigures {
    const char* name;
    std::vector<double> times;
};

void PrintFigures(const TFigures& figures) {
    const std::vector<double>& t = figures.times;
    std::printf("  %-22s median %7.1f ms  min %7.1f ms  max %7.1f ms\n", figures.name, Median(t),
                *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()));
}

// Two rows of a code, as a user's TOVELKA.INI holds them: the window builds
// and copies the code line before it is shown.
const char* const SettingsFile =
    "[CheckBoxes]\r\nchkEnabled1=1\r\nchkEnabled2=1\r\n[ComboBoxes]\r\ncbCommand1=12\r\ncbSystem2=5\r\n"
    "cbCommand2=13\r\n[RadioGroups]\r\ngrpFormat=0\r\n";

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::vector<char*> inner{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                 const_cast<char*>("-screen 0 1024x768x24")};
        for (int i = 0; i < argc; ++i) inner.push_back(argv[i]);
        inner.push_back(nullptr);
        execvp("xvfb-run", inner.data());
        Fail("DISPLAY is not set and xvfb-run cannot be started");
    }
    const int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    if (runs < 1) Fail("RUNS must be a positive number");
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    Display* display = XOpenDisplay(nullptr);
    if (!display) Fail(std::string("cannot open display ") + std::getenv("DISPLAY"));
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // Never mapped: it only holds the clipboard between starts.
    const Window clipboardOwner =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);

    // tovelka and the probe's form read and write TOVELKA.INI beside their
    // executable: copies in a folder of their own share one settings file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tovelka-startup-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string probe = (folder / "startup_probe").string();
    const std::string tovelka = (folder / "tovelka").string();
    const std::string baseline = (folder / "startup_baseline").string();
    std::filesystem::copy_file(TOVELKA_STARTUP_PROBE, probe);
    std::filesystem::copy_file(argc > 2 ? argv[2] : TOVELKA_PATH, tovelka);
    std::filesystem::copy_file(TOVELKA_STARTUP_BASELINE, baseline);
    if (FILE* ini = std::fopen((folder / "TOVELKA.INI").c_str(), "wb")) {
        std::fputs(SettingsFile, ini);
        std::fclose(ini);
    }
    // Qt warns on every start without a runtime folder; Xvfb sessions have none.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path runtime = folder / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }

    struct TProgram {
        const std::string& path;
        const char* mode;
        TFigures figures;
    };
    TProgram programs[] = {
        {tovelka, "", {"tovelka", {}}},
        {baseline, "", {"startup_baseline", {}}},
        {probe, "form", {"startup_probe form", {}}},
        {probe, "label", {"startup_probe label", {}}},
    };
    const std::string loadBefore = LoadAverage();
    // Warms the file cache, as a user's start finds it.
    for (TProgram& program : programs) TimeOneStart(display, clipboardOwner, program.path, program.mode);
    for (int i = 0; i < runs; ++i)
        for (TProgram& program : programs)
            program.figures.times.push_back(TimeOneStart(display, clipboardOwner, program.path, program.mode));
    std::filesystem::remove_all(folder);
    XCloseDisplay(display);

    std::printf("xcb on display %s, %d starts each, interleaved, load average %s before, %s after\n",
                std::getenv("DISPLAY"), runs, loadBefore.c_str(), LoadAverage().c_str());
    std::printf("as a user meets it (separate executables, settings file present):\n");
    PrintFigures(programs[0].figures);
    PrintFigures(programs[1].figures);
    std::printf("  ratio (median) %.2f\n", Median(programs[0].figures.times) / Median(programs[1].figures.times));
    std::printf("probe (one executable, the form against its labelled window):\n");
    PrintFigures(programs[2].figures);
    PrintFigures(programs[3].figures);
    std::printf("  ratio (median) %.2f\n", Median(programs[2].figures.times) / Median(programs[3].figures.times));
    return 0;
}
