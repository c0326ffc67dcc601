#include "ui/vcl/mask_edit.h"

#include "ui/vcl/dispatch.h"
#include "ui/vcl/qt_text.h"

namespace tovelka {

TMaskEdit::TMaskEdit(TForm& Owner, std::string Name)
    : TControl(Owner, std::move(Name), new TMaskEditWidget), edit_(static_cast<TMaskEditWidget*>(TControl::Widget())) {
    edit_->setChangeHandler([this] { Dispatch(OnChange, this); });
}

void TMaskEdit::SetText(const std::string& Text) {
    QString cells = ToQString(Text).left(TMaskEditWidget::CellCount);
    cells.replace(QLatin1Char(' '), QChar(TMaskEditWidget::Blank));
    while (cells.length() < TMaskEditWidget::CellCount)
        cells.append(QChar(TMaskEditWidget::Blank));
    edit_->setEditText(cells);
}

std::string TMaskEdit::EditText() const {
    return ToStdString(edit_->text());
}

void TMaskEdit::SetEditText(const std::string& EditText) {
    edit_->setEditText(ToQString(EditText));
}

void TMaskEdit::RestoreEditText(const std::string& EditText) {
    edit_->setEditTextQuietly(ToQString(EditText));
}

}  // namespace tovelka
