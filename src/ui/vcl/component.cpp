/*
 * Control base: names its widget after the component, parents it to the owner's client area, and
 * reports geometry and tab-order changes to the owner.
 */
#include "ui/vcl/component.h"

#include "ui/vcl/form.h"
#include "ui/vcl/qt_text.h"

#include <QFont>

namespace tovelka {

TComponent::TComponent(TForm& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TControl::TControl(TForm& owner, std::string name, QWidget* widget)
    : TComponent(owner, std::move(name)), widget_(widget), tabOrder_(owner.ComponentCount()) {
    widget_->setObjectName(ToQString(Name()));
    widget_->setParent(owner.ClientWidget());
}

TControl::~TControl() {
    delete widget_.data();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    widget_->setGeometry(left, top, width, height);
    Owner().UpdateScrollRange();
}

void TControl::SetFont(const QFont& font) {
    widget_->setFont(font);
}

void TControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
    Owner().TabOrderChanged();
}

}  // namespace tovelka
