#include "ui/vcl/check_box.h"

#include "ui/vcl/dispatch.h"

namespace tovelka {

namespace {

class TCheckBoxWidget : public QCheckBox {
public:
    TCheckBoxWidget() {
        // Right to left puts the box at the right-hand end of the area.
        setLayoutDirection(Qt::RightToLeft);
    }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

TCheckBox::TCheckBox(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new TCheckBoxWidget), box_(static_cast<QCheckBox*>(TControl::Widget())) {
    QObject::connect(box_, &QCheckBox::clicked, box_, [this] { Dispatch(OnClick, this); });
}

bool TCheckBox::Checked() const {
    return box_->isChecked();
}

void TCheckBox::SetChecked(bool checked) {
    box_->setChecked(checked);
}

}  // namespace tovelka
