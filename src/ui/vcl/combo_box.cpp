#include "ui/vcl/combo_box.h"

#include "ui/vcl/dispatch.h"
#include "ui/vcl/qt_text.h"

#include <QLineEdit>
#include <QStringListModel>

namespace tovelka {

TComboBox::TComboBox(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new TComboBoxWidget), combo_(static_cast<TComboBoxWidget*>(TControl::Widget())) {
    combo_->setMaxVisibleItems(8);
    QObject::connect(combo_, &TComboBoxWidget::changed, combo_, [this] { Dispatch(OnChange, this); });
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
    const QString text = combo_->lineEdit()->text();
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) list.append(ToQString(item));
    // One list model filled at once: adding the items one by one costs the
    // window's start-up a few milliseconds for its twenty boxes.
    QSignalBlocker blocker(combo_);
    combo_->setModel(new QStringListModel(list, combo_));
    combo_->lineEdit()->setText(text);
}

int TComboBox::ItemCount() const {
    return combo_->count();
}

std::string TComboBox::Item(int index) const {
    return ToStdString(combo_->itemText(index));
}

std::string TComboBox::Text() const {
    return ToStdString(combo_->lineEdit()->text());
}

void TComboBox::SetText(const std::string& text) {
    combo_->lineEdit()->setText(ToQString(text));
}

}  // namespace tovelka
