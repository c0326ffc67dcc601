/*
 * Polls the active modal widget every 10 ms and passes each newly seen visible one to a callback.
 * TBoxAnswerer uses it to record each message box and dismiss it.
 */
#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace tovelka::test {

TModalWatcher::TModalWatcher(std::function<void(QWidget*)> onModal) : onModal_(std::move(onModal)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        // last_ is a QPointer, so once a window is destroyed it reads null, and a new modal is
        // reported even at the same address.
        if (!modal || modal == last_ || !modal->isVisible()) return;
        last_ = modal;
        ++seen_;
        onModal_(modal);
    });
    timer_.start(10);
}

TBoxAnswerer::TBoxAnswerer()
    : watcher_([this](QWidget* modal) {
          auto* box = qobject_cast<QMessageBox*>(modal);
          if (!box) return;
          boxes_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat()});
          if (QAbstractButton* ok = box->button(QMessageBox::Ok))
              ok->click();
          else
              box->reject();
      }) {}

}  // namespace tovelka::test
