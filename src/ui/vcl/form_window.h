#pragma once

#include <QMargins>
#include <QRect>
#include <QScrollArea>

#include <functional>

namespace tovelka {

// The form's top-level window: a scroll area over the client widget.
class TFormWindow : public QScrollArea {
    Q_OBJECT
public:
    explicit TFormWindow(std::function<void()> onCloseRequest);

    // Places the window so that its outer frame covers the rectangle. The
    // frame's size is known only once the window manager has framed the
    // window, so the size is applied again when the frame changes.
    void setOuterGeometry(const QRect& outer);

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
