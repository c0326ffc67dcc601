#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>

namespace tovelka::test {

// Calls onModal once for each modal window that opens while it lives, from
// inside that window's own event loop, so the callback can answer it.
class TModalWatcher {
public:
    explicit TModalWatcher(std::function<void(QWidget*)> onModal);
    int Seen() const { return seen_; }

private:
    std::function<void(QWidget*)> onModal_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int seen_ = 0;
};

// What an error box showed.
struct TSeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
};

// Records every message box that opens and presses its OK button.
class TBoxAnswerer {
public:
    TBoxAnswerer();
    const std::vector<TSeenBox>& Boxes() const { return boxes_; }

private:
    std::vector<TSeenBox> boxes_;
    TModalWatcher watcher_;
};

}  // namespace tovelka::test
