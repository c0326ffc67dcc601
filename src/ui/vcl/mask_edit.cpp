/*
 * Adapts TMaskEditWidget to a form control. The setters convert the program's strings and either
 * fit them to the four cells or pass them through unchanged, and the widget's changed() signal is
 * dispatched as OnChange with this control as sender.
 */
#include "ui/vcl/mask_edit.h"

#include "ui/vcl/dispatch.h"
#include "ui/vcl/qt_text.h"

namespace tovelka {

TMaskEdit::TMaskEdit(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new TMaskEditWidget), edit_(static_cast<TMaskEditWidget*>(TControl::Widget())) {
    QObject::connect(edit_, &TMaskEditWidget::changed, edit_, [this] { Dispatch(OnChange, this); });
}

void TMaskEdit::SetText(const std::string& text) {
    // Missing cells are appended at the end: "12" becomes "1200", and "123456" is cut to "1234".
    QString cells = ToQString(text).left(TMaskEditWidget::CellCount);
    cells.replace(QLatin1Char(' '), QChar(TMaskEditWidget::Blank));
    while (cells.length() < TMaskEditWidget::CellCount) cells.append(QChar(TMaskEditWidget::Blank));
    edit_->setEditText(cells);
}

std::string TMaskEdit::EditText() const {
    return ToStdString(edit_->text());
}

void TMaskEdit::SetEditText(const std::string& editText) {
    edit_->setEditText(ToQString(editText));
}

void TMaskEdit::RestoreEditText(const std::string& editText) {
    edit_->setEditTextQuietly(ToQString(editText));
}

}  // namespace tovelka
