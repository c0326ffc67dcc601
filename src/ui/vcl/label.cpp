/*
 * Wraps a QLabel as a form control whose caption converts between the program's UTF-8 strings and
 * QString.
 */
#include "ui/vcl/label.h"

#include "ui/vcl/qt_text.h"

namespace tovelka {

TLabel::TLabel(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new QLabel), label_(static_cast<QLabel*>(TControl::Widget())) {
    // Plain text keeps a caption that looks like markup from being shown as rich text.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const std::string& caption) {
    label_->setText(ToQString(caption));
}

std::string TLabel::Caption() const {
    return ToStdString(label_->text());
}

}  // namespace tovelka
