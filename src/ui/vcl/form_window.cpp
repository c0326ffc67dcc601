#include "ui/vcl/form_window.h"

#include <QCloseEvent>

namespace tovelka {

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
