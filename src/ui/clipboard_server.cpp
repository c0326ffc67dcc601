#include "ui/clipboard_server.h"

#include "ui/vcl/qt_text.h"
#include "ui/x11_clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tovelka {
namespace {

constexpr std::size_t MaxInputBytes = (64u << 20) + 32;
constexpr int OwnerCheckIntervalMs = 500;

std::runtime_error SystemError(const std::string& what, int error) {
    return std::runtime_error(what + ": " + std::strerror(error));
}

// A closed reader must give EPIPE here, not end the window's process.
class TIgnoredSigpipe {
public:
    TIgnoredSigpipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~TIgnoredSigpipe() { sigaction(SIGPIPE, &previous_, nullptr); }
    TIgnoredSigpipe(const TIgnoredSigpipe&) = delete;
    TIgnoredSigpipe& operator=(const TIgnoredSigpipe&) = delete;

private:
    struct sigaction previous_ {};
};

void WriteAll(int fd, const std::string& text) {
    const TIgnoredSigpipe ignored;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw SystemError("cannot hand the text to the clipboard server", errno);
        done += static_cast<std::size_t>(n);
    }
}

// Our environment, with DISPLAY set to display unless that is empty.
std::vector<std::string> EnvironmentFor(const std::string& display) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (display.empty() || std::strncmp(*variable, "DISPLAY=", 8) != 0) variables.emplace_back(*variable);
    if (!display.empty()) variables.push_back("DISPLAY=" + display);
    return variables;
}

// Spawns the server reading from input; every other descriptor of ours stays
// closed to it, so that it holds neither our terminal nor our pipes.
void Spawn(int input, const std::string& display) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Keeps no folder (a removable disk) busy.
    posix_spawn_file_actions_addchdir_np(&actions, "/");

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (int s : {SIGTERM, SIGHUP, SIGINT, SIGPIPE}) sigaddset(&defaults, s);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The running executable even if its file was replaced meanwhile; argv[0]
    // still names it for ps.
    std::string name = ToStdString(QCoreApplication::applicationFilePath());
    std::string option = ClipboardServerOption;
    char* argv[] = {name.data(), option.data(), nullptr};
    std::vector<std::string> environment = EnvironmentFor(display);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw SystemError("cannot start the clipboard server", spawned);
}

class TFd {
public:
    explicit TFd(int fd = -1) : fd_(fd) {}
    ~TFd() { Close(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The text as the server reads it: its length in decimal, a line feed, the
// text. A writer that dies halfway leaves a text that is refused, not served.
std::string Framed(const std::string& text) {
    return std::to_string(text.size()) + '\n' + text;
}

std::optional<std::string> Unframed(const std::string& input) {
    const std::size_t end = input.find('\n');
    if (end == std::string::npos || end == 0 || end > 9) return std::nullopt;
    std::size_t size = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (input[i] < '0' || input[i] > '9') return std::nullopt;
        size = size * 10 + static_cast<std::size_t>(input[i] - '0');
    }
    if (input.size() - end - 1 != size) return std::nullopt;
    return input.substr(end + 1);
}

// Reads all of standard input; false when it fails or is too long.
bool ReadInput(std::string& text) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (text.size() + static_cast<std::size_t>(n) > MaxInputBytes) return false;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

void StartClipboardServer(const std::string& text, const std::string& display) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw SystemError("cannot start the clipboard server", errno);
    TFd pipeReader(ends[0]), writer(ends[1]);
    // Above the standard descriptors, which the server's own take the place of.
    TFd reader(fcntl(pipeReader.Get(), F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
    if (reader.Get() < 0) throw SystemError("cannot start the clipboard server", errno);
    pipeReader.Close();
    Spawn(reader.Get(), display);
    reader.Close();
    WriteAll(writer.Get(), Framed(text));
}

int RunClipboardServer(int argc, char** argv) {
    // Started through /proc/self/exe, the kernel would call it "exe"; ps -C
    // and pgrep look for the program's own name.
    const std::string name = std::strrchr(argv[0], '/') ? std::strrchr(argv[0], '/') + 1 : argv[0];
    prctl(PR_SET_NAME, name.empty() ? "tovelka" : name.c_str(), 0, 0, 0);
    std::string input;
    const bool read = ReadInput(input);
    const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        close(null);
    }
    const std::optional<std::string> text = read ? Unframed(input) : std::nullopt;
    if (!text) return 1;
    if (text->empty()) return 0;
    // Only X11 loses the clipboard with its owner. Not a session client
    // either: a session manager must not restart or save this process.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("SESSION_MANAGER");
    QGuiApplication application(argc, argv);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Ends as soon as the X server says another client owns the clipboard:
    // another program's copy, or a helper of ours started after this one.
    const auto stillOwner = [] { return ClipboardOwnedHere().value_or(false); };
    QObject::connect(clipboard, &QClipboard::changed, &application, [&stillOwner](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !stillOwner()) QCoreApplication::quit();
    });
    // A change Qt does not report (a loss it takes for an earlier event) is
    // still seen within the interval.
    QTimer ownerCheck;
    QObject::connect(&ownerCheck, &QTimer::timeout, &application, [&stillOwner] {
        if (!stillOwner()) QCoreApplication::quit();
    });
    ownerCheck.start(OwnerCheckIntervalMs);
    clipboard->setText(ToQString(*text));
    if (!clipboard->ownsClipboard() || !stillOwner()) return 1;
    return application.exec() == 0 ? 0 : 1;
}

}  // namespace tovelka
