#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class QWidget;

namespace tovelka {

// Ends the application in order (Application->Terminate) when the X11 window
// of a top-level widget is destroyed by another client (xdotool windowclose,
// a window manager's "destroy"). Without it the process would run on with no
// window and save nothing until a signal came. Does nothing on other
// platforms. Installed on the application while it lives.
class TWindowDestroyWatch : public QAbstractNativeEventFilter {
public:
    explicit TWindowDestroyWatch(QWidget* window);
    ~TWindowDestroyWatch() override;
    TWindowDestroyWatch(const TWindowDestroyWatch&) = delete;
    TWindowDestroyWatch& operator=(const TWindowDestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QPointer<QWidget> window_;
};

}  // namespace tovelka
