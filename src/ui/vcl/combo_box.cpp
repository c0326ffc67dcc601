#include "ui/vcl/combo_box.h"

#include "ui/vcl/dispatch.h"
#include "ui/vcl/qt_text.h"

#include <QLineEdit>
#include <QStringListModel>

namespace tovelka {

TComboBox::TComboBox(TForm& Owner, std::string Name)
    : TControl(Owner, std::move(Name), new QComboBox), combo_(static_cast<QComboBox*>(TControl::Widget())) {
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    combo_->setMaxVisibleItems(8);
    QLineEdit* edit = combo_->lineEdit();
    // Enter, or leaving the field, would otherwise pick the item whose text
    // was typed and raise a second change.
    QObject::disconnect(edit, &QLineEdit::editingFinished, combo_, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, combo_, [this] { Dispatch(OnChange, this); });
    QObject::connect(combo_, &QComboBox::activated, combo_, [this] { Dispatch(OnChange, this); });
}

void TComboBox::SetItems(const std::vector<std::string>& Items) {
    const QString text = combo_->lineEdit()->text();
    QStringList list;
    list.reserve(static_cast<qsizetype>(Items.size()));
    for (const std::string& item : Items)
        list.append(ToQString(item));
    // One list model filled at once: adding the items one by one costs the
    // window's start-up a few milliseconds for its twenty boxes.
    QSignalBlocker blocker(combo_);
    combo_->setModel(new QStringListModel(list, combo_));
    combo_->lineEdit()->setText(text);
}

int TComboBox::ItemCount() const {
    return combo_->count();
}

std::string TComboBox::Item(int Index) const {
    return ToStdString(combo_->itemText(Index));
}

std::string TComboBox::Text() const {
    return ToStdString(combo_->lineEdit()->text());
}

void TComboBox::SetText(const std::string& Text) {
    combo_->lineEdit()->setText(ToQString(Text));
}

}  // namespace tovelka
