#include "ui/vcl/form_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace tovelka {

QRect FitFrameInto(const QRect& designed, const QRect& available) {
    if (!available.isValid()) return designed;
    const int width = std::min(designed.width(), available.width());
    const int height = std::min(designed.height(), available.height());
    const int left = std::clamp(designed.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(designed.top(), available.top(), available.top() + available.height() - height);
    return {left, top, width, height};
}

TFormWindow::TFormWindow(std::function<void()> onCloseRequest) : onCloseRequest_(std::move(onCloseRequest)) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewport()->setBackgroundRole(QPalette::Button);
}

void TFormWindow::setOuterGeometry(const QRect& outer) {
    outer_ = outer;
    applyOuterGeometry();
}

// The screen it opens on is the one under the designed corner, or else the
// one Qt would put it on (the primary screen).
void TFormWindow::fitOuterGeometryIntoScreen() {
    if (!outer_.isValid()) return;
    QScreen* screen = QGuiApplication::screenAt(outer_.topLeft());
    if (!screen) screen = this->screen();
    if (screen) setOuterGeometry(FitFrameInto(outer_, screen->availableGeometry()));
}

// The window is closed by the application, not by the close button: the
// request goes to the form, and the window stays open until then.
void TFormWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    onCloseRequest_();
}

bool TFormWindow::event(QEvent* event) {
    const bool handled = QScrollArea::event(event);
    const QEvent::Type type = event->type();
    // Once only: after that, a change of the frame (maximising, the user's own
    // resizing) is the window manager's and the user's business.
    if (!frameKnown_ && outer_.isValid() && windowState() == Qt::WindowNoState &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) && !currentFrameMargins().isNull()) {
        frameKnown_ = true;
        if (currentFrameMargins() != appliedMargins_) applyOuterGeometry();
    }
    return handled;
}

QMargins TFormWindow::currentFrameMargins() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void TFormWindow::applyOuterGeometry() {
    appliedMargins_ = currentFrameMargins();
    resize(outer_.width() - appliedMargins_.left() - appliedMargins_.right(),
           outer_.height() - appliedMargins_.top() - appliedMargins_.bottom());
    move(outer_.topLeft());
}

}  // namespace tovelka
