#include "ui/vcl/label.h"

#include "ui/vcl/qt_text.h"

namespace tovelka {

TLabel::TLabel(TForm& Owner, std::string Name)
    : TControl(Owner, std::move(Name), new QLabel), label_(static_cast<QLabel*>(TControl::Widget())) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string& Caption) {
    label_->setText(ToQString(Caption));
}

std::string TLabel::Caption() const {
    return ToStdString(label_->text());
}

}  // namespace tovelka
