#include "ui/vcl/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace tovelka {

namespace {

// [0] is read by the notifier, [1] written by the handler. Made once and kept
// open for the process's life, so a late signal never writes to a closed or
// reused descriptor.
int signalSockets[2] = {-1, -1};

void WriteSignalByte(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[1], &byte, 1);
    errno = savedErrno;
}

void InstallHandlersOnce() {
    if (signalSockets[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSockets) != 0)
        throw std::runtime_error("Cannot create the signal socket pair");
    struct sigaction action = {};
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal ignored when the program started stays ignored: that is
        // how `nohup tovelka` asks to outlive the terminal.
        struct sigaction current = {};
        if (::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        ::sigaction(number, &action, nullptr);
    }
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
    InstallHandlersOnce();
    // A child of the application, so that it goes with the event dispatcher.
    notifier_ = new QSocketNotifier(signalSockets[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
        char bytes[64];
        while (::read(signalSockets[0], bytes, sizeof bytes) > 0) {}
        onSignal_();
    });
}

TQuitSignals::~TQuitSignals() {
    delete notifier_.data();
}

}  // namespace tovelka
