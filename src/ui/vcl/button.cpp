/*
 * Wraps a QPushButton as a form control whose OnClick runs through Dispatch on each clicked()
 * signal, while a private widget subclass makes Enter and Return click the focused button.
 */
#include "ui/vcl/button.h"

#include "ui/vcl/dispatch.h"
#include "ui/vcl/qt_text.h"

#include <QKeyEvent>

namespace tovelka {

namespace {

// Outside a dialog Qt ignores Enter on a focused button; here Enter clicks the
// focused button, as Space does.
class TButtonWidget : public QPushButton {
public:
    TButtonWidget() {
        // With neither flag set, this button never becomes a default that an Enter pressed
        // elsewhere would trigger.
        setAutoDefault(false);
        setDefault(false);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Only an unrepeated Enter with no modifier but the keypad one clicks; held keys and
        // Shift+Enter go on to QPushButton.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat() &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

TButton::TButton(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new TButtonWidget), button_(static_cast<QPushButton*>(TControl::Widget())) {
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Dispatch(OnClick, this); });
}

void TButton::SetCaption(const std::string& caption) {
    button_->setText(ToQString(caption));
}

std::string TButton::Caption() const {
    return ToStdString(button_->text());
}

}  // namespace tovelka
