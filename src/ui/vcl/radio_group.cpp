#include "ui/vcl/radio_group.h"

#include "ui/vcl/dispatch.h"
#include "ui/vcl/form.h"
#include "ui/vcl/qt_text.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tovelka {

TRadioGroup::TRadioGroup(TForm& owner, std::string name)
    : TControl(owner, std::move(name), new TRadioGroupWidget),
      group_(static_cast<TRadioGroupWidget*>(TControl::Widget())),
      buttons_(new QButtonGroup(group_)) {
    // The items share the room under the caption evenly, as in a classic
    // radio group; Qt's default margins would leave them no height at all.
    auto* layout = new QVBoxLayout(group_);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(0);
    buttons_->setExclusive(true);
    // idToggled, unlike idClicked, stays silent when the selected item is
    // clicked again.
    QObject::connect(buttons_, &QButtonGroup::idToggled, group_, [this](int, bool checked) {
        if (!checked) return;
        UpdateTabStop();
        emit group_->changed();
    });
    QObject::connect(group_, &TRadioGroupWidget::changed, group_, [this] { Dispatch(OnClick, this); });
}

void TRadioGroup::SetCaption(const std::string& caption) {
    group_->setTitle(ToQString(caption));
}

std::string TRadioGroup::Caption() const {
    return ToStdString(group_->title());
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QAbstractButton* button : buttons_->buttons()) {
        buttons_->removeButton(button);
        delete button;
    }
    int id = 0;
    for (const std::string& item : items) {
        auto* button = new QRadioButton(ToQString(item), group_);
        group_->layout()->addWidget(button);
        buttons_->addButton(button, id++);
    }
    UpdateTabStop();
    Owner().TabOrderChanged();
}

int TRadioGroup::ItemCount() const {
    return static_cast<int>(buttons_->buttons().size());
}

int TRadioGroup::ItemIndex() const {
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int itemIndex) {
    const int index = std::clamp(itemIndex, -1, ItemCount() - 1);
    if (index == this->ItemIndex()) return;
    const QSignalBlocker blocker(buttons_);
    if (index < 0) {
        // An exclusive group refuses to uncheck its last checked button.
        buttons_->setExclusive(false);
        buttons_->checkedButton()->setChecked(false);
        buttons_->setExclusive(true);
    } else {
        buttons_->button(index)->setChecked(true);
    }
    UpdateTabStop();
}

QRadioButton* TRadioGroup::Button(int index) const {
    return static_cast<QRadioButton*>(buttons_->button(index));
}

std::vector<QWidget*> TRadioGroup::TabWidgets() const {
    std::vector<QWidget*> widgets;
    for (int i = 0; i < ItemCount(); ++i) widgets.push_back(Button(i));
    return widgets;
}

// Only the selected item, or the first when none is, is a tab stop; the
// arrow keys move between the items.
void TRadioGroup::UpdateTabStop() {
    const int tabStop = std::max(ItemIndex(), 0);
    for (int i = 0; i < ItemCount(); ++i) Button(i)->setFocusPolicy(i == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace tovelka
