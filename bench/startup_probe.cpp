// Starts either the real main window ("form") or a bare Qt window of the
// same size ("bare") and quits as soon as the window is first exposed,
// printing that moment on CLOCK_MONOTONIC in nanoseconds. startup_bench
// starts it again and again.
#include "ui/Main.h"
#include "ui/vcl/application.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Calls onExposed once, when the window is first shown on screen.
class FirstExpose : public QObject {
public:
    FirstExpose(QWidget* window, std::function<void()> onExposed) : onExposed_(std::move(onExposed)) {
        window->winId();  // creates the native window to watch
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed() && onExposed_) {
            std::printf("%lld\n", MonotonicNanoseconds());
            std::fflush(stdout);
            auto done = std::move(onExposed_);
            onExposed_ = nullptr;
            done();
        }
        return false;
    }

private:
    std::function<void()> onExposed_;
};

}  // namespace

int main(int argc, char* argv[]) {
    using namespace tovelka;
    if (argc != 2 || (std::strcmp(argv[1], "form") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: startup_probe form|bare\n");
        return 2;
    }
    if (std::strcmp(argv[1], "bare") == 0) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(664, 671);
        FirstExpose watch(&window, [] { QCoreApplication::quit(); });
        window.show();
        return QApplication::exec();
    }
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    FirstExpose watch(frmMain->Widget(), [] { Application->Terminate(); });
    Application->Run();
    return 0;
}
