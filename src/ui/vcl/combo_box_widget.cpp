#include "ui/vcl/combo_box_widget.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace tovelka {

namespace {

// QComboBox gives an edit field that has no completer an inline completer of
// its own, a model proxy with a dozen connections, for every box at start-up.
// The boxes want none: each field holds this one while the box takes it over,
// then lets go of it.
QCompleter* PassedOnCompleter() {
    static QPointer<QCompleter> completer;
    if (!completer) completer = new QCompleter(QCoreApplication::instance());
    return completer;
}

}  // namespace

// The field is handed over directly instead of through setEditable(true),
// which would also build the drop-down list's view at once; QComboBox builds
// it on first use instead, the same as an editable box's.
TComboBoxWidget::TComboBoxWidget() {
    auto* edit = new QLineEdit(this);
    edit->setCompleter(PassedOnCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Enter, or leaving the field, would otherwise pick the item whose text
    // was typed and raise a second change.
    QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, this, &TComboBoxWidget::changed);
    QObject::connect(this, &QComboBox::activated, this, &TComboBoxWidget::changed);
}

// QComboBox builds its drop-down list to hand it a new font, and the form's
// font reaches every box at start-up. A list built later takes the box's font
// by itself, so until there is one a font change is left to QWidget.
void TComboBoxWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange && !findChild<QAbstractItemView*>()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

}  // namespace tovelka
