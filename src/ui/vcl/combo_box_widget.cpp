#include "ui/vcl/combo_box_widget.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <memory>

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

// Qt's own interface for a combo box names it by its text on Linux and leaves
// the name to a label relation; these boxes have no label beside them, so the
// accessible name set on the box is its name, and the text its value.
class TComboBoxAccessible : public QAccessibleWidget {
public:
    explicit TComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || (t == QAccessible::Name && Combo()->accessibleName().isEmpty()))
            return Combo()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.expandable = true;
        state.expanded = Combo()->view()->isVisible();
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action != showMenuAction()) return QAccessibleWidget::doAction(action);
        if (Combo()->view()->isVisible())
            Combo()->hidePopup();
        else
            Combo()->showPopup();
    }

private:
    QComboBox* Combo() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ComboBoxAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(TComboBoxWidget::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new TComboBoxAccessible(static_cast<QComboBox*>(object));
}

// The keys that move the highlight in the open list (Alt with an arrow closes it).
bool IsListMoveKey(const QKeyEvent& key) {
    if (key.modifiers() & Qt::AltModifier) return false;
    switch (key.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return true;
        default: return false;
    }
}

}  // namespace

// The field is handed over directly instead of through setEditable(true),
// which would also build the drop-down list's view at once; QComboBox builds
// it on first use instead, the same as an editable box's.
TComboBoxWidget::TComboBoxWidget() {
    static const bool accessibleFactoryInstalled = (QAccessible::installFactory(ComboBoxAccessibleFactory), true);
    (void)accessibleFactoryInstalled;
    auto* edit = new QLineEdit(this);
    edit->setCompleter(PassedOnCompleter());
    setLineEdit(edit);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // Enter, or leaving the field, would otherwise pick the item whose text
    // was typed and raise a second change.
    QObject::disconnect(edit, &QLineEdit::editingFinished, this, nullptr);
    QObject::connect(edit, &QLineEdit::textEdited, this, &TComboBoxWidget::changed);
    QObject::connect(edit, &QLineEdit::textChanged, this, &TComboBoxWidget::FollowText);
    QObject::connect(this, &QComboBox::activated, this, &TComboBoxWidget::changed);
}

// QComboBox steps from its current item and opens the list on it; without
// this the current item is whatever was last chosen, not what the field shows.
// The text is already the item's, so making it current changes no text and
// raises no change.
void TComboBoxWidget::FollowText(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && index != currentIndex()) setCurrentIndex(index);
}

void TComboBoxWidget::showPopup() {
    keyChosen_ = -1;
    if (!listWatched_) {
        listWatched_ = true;
        view()->installEventFilter(this);
    }
    QComboBox::showPopup();
}

// A move key goes on to the list (and the popup's own filter) first; once
// the highlight has moved, its item is chosen. Enter on the item the keys
// chose only closes the list, as that choice is made already; the popup takes
// Enter at its shortcut override, so that is where it is caught.
bool TComboBoxWidget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != view() || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || forwardingKey_)
        return QComboBox::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() == Qt::Key_Enter || key->key() == Qt::Key_Return) && keyChosen_ >= 0 &&
        view()->currentIndex().row() == keyChosen_) {
        key->accept();
        hidePopup();
        return true;
    }
    if (type != QEvent::KeyPress || !IsListMoveKey(*key)) return QComboBox::eventFilter(watched, event);
    const QModelIndex before = view()->currentIndex();
    // A copy, not the user's event itself, so that Qt does not look for a
    // shortcut in the same key press twice.
    const std::unique_ptr<QEvent> copy(event->clone());
    forwardingKey_ = true;
    QCoreApplication::sendEvent(watched, copy.get());
    forwardingKey_ = false;
    const QModelIndex after = view()->currentIndex();
    if (after.isValid() && after != before) {
        keyChosen_ = after.row();
        setCurrentIndex(after.row());
        emit changed();
    }
    return true;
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
