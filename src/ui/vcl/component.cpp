#include "ui/vcl/component.h"

#include "ui/vcl/form.h"

#include <QFont>

namespace tovelka {

TComponent::TComponent(TForm& Owner, std::string Name) : owner_(Owner), name_(std::move(Name)) {}

TControl::TControl(TForm& Owner, std::string Name, QWidget* widget)
    : TComponent(Owner, std::move(Name)), widget_(widget), tabOrder_(Owner.ComponentCount()) {
    widget_->setParent(Owner.ClientWidget());
}

TControl::~TControl() {
    delete widget_.data();
}

void TControl::SetBounds(int Left, int Top, int Width, int Height) {
    widget_->setGeometry(Left, Top, Width, Height);
    Owner().UpdateScrollRange();
}

void TControl::SetFont(const QFont& Font) {
    widget_->setFont(Font);
}

void TControl::SetTabOrder(int TabOrder) {
    tabOrder_ = TabOrder;
    Owner().TabOrderChanged();
}

}  // namespace tovelka
