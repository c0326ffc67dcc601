#pragma once

#include <QMargins>
#include <QRect>
#include <QScrollArea>

#include <functional>

namespace tovelka {

// Where a window whose outer frame was designed at `designed` opens within a
// screen's available area: moved only as far as needed to lie inside it, and
// cut to its size where it is larger, top-left corner first (the form's
// scroll bars reach the rest). An invalid area leaves the frame as designed.
QRect FitFrameInto(const QRect& designed, const QRect& available);

// The form's top-level window: a scroll area over the client widget.
class TFormWindow : public QScrollArea {
    Q_OBJECT
public:
    explicit TFormWindow(std::function<void()> onCloseRequest);

    // Places the window so that its outer frame covers the rectangle. The
    // frame's size is known only once the window manager has framed the
    // window, so the size is applied again when the frame changes.
    void setOuterGeometry(const QRect& outer);
    // Fits the outer frame into the available area of the screen it opens on
    // (FitFrameInto); nothing when no frame was set.
    void fitOuterGeometryIntoScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QMargins currentFrameMargins() const;
    void applyOuterGeometry();

    std::function<void()> onCloseRequest_;
    QRect outer_;
    QMargins appliedMargins_;
    bool frameKnown_ = false;
};

}  // namespace tovelka
