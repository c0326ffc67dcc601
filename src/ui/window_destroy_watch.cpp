/*
 * Turns an X11 DestroyNotify for the watched widget's native window into Application->Terminate,
 * so the application's loop ends in the usual order. The filter is registered when constructed and
 * removed when destroyed, if the application still exists; it never consumes an event.
 */
#include "ui/window_destroy_watch.h"

#include "ui/vcl/application.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

namespace tovelka {

TWindowDestroyWatch::TWindowDestroyWatch(QWidget* window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TWindowDestroyWatch::~TWindowDestroyWatch() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
}

bool TWindowDestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Event types of other platforms, and a widget already deleted (the QPointer is then null),
    // pass through.
    if (eventType != "xcb_generic_event_t" || !window_) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking off the high bit, which X sets on events sent by another client, lets a sent
    // DestroyNotify match as well.
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Our own teardown destroys the window only after the loop has ended.
    const WId id = window_->internalWinId();
    // internalWinId is 0 until a native window exists; checking Terminated keeps Terminate from
    // being called twice.
    if (id != 0 && destroyed->window == id && !Application->Terminated()) Application->Terminate();
    return false;
}

}  // namespace tovelka
