#pragma once

#include <QPointer>

#include <functional>

class QSocketNotifier;

namespace tovelka {

// Turns SIGTERM, SIGHUP and SIGINT (shutdown, logout, Ctrl+C) into a call of
// onSignal from the event loop. The signal handler only writes a byte to a
// socket pair; a socket notifier does the rest. A signal that was ignored
// when the first instance was made stays ignored.
class TQuitSignals {
public:
    explicit TQuitSignals(std::function<void()> onSignal);
    ~TQuitSignals();
    TQuitSignals(const TQuitSignals&) = delete;
    TQuitSignals& operator=(const TQuitSignals&) = delete;

private:
    std::function<void()> onSignal_;
    QPointer<QSocketNotifier> notifier_;
};

}  // namespace tovelka
