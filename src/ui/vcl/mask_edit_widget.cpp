/*
 * Edits the four-cell masked field on top of QLineEdit. Keys, input-method text, the middle-button
 * paste and the field's own context menu each lead to one of a few operations: type, delete back
 * or forward, cut, paste, restore. Each operation builds the new text and hands it to commit(),
 * which sets it, shows the cell at the cursor and emits changed(). The cell at the cursor is shown
 * as a one-cell selection anchored after it, and shownCell_ tells that selection apart from one
 * the user made. focusText_ holds the text from when the field was entered, for Esc.
 */
#include "ui/vcl/mask_edit_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <initializer_list>

namespace tovelka {

namespace {

// True when the key event matches at least one of the standard key sequences.
bool MatchesAny(QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys) {
    return std::any_of(keys.begin(), keys.end(),
                       [event](QKeySequence::StandardKey key) { return event->matches(key); });
}

// A focus change that only comes from another window being in front for a
// while, such as the error box or a menu: the field was never left.
bool ComesBackFromAnotherWindow(const QFocusEvent* event) {
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

// Only ASCII code units count as cell characters, so digits from other scripts are refused.
bool IsCellCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u' ' || u == u'+' || u == u'-';
}

// QMenu shows the text after a tab as the shortcut column, here in the platform's native notation.
QString MenuText(const char* text, QKeySequence::StandardKey key) {
    return QString::fromLatin1(text) + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

// A drop would change the text inside QLineEdit without passing through commit().
TMaskEditWidget::TMaskEditWidget(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
    setDragEnabled(false);
}

void TMaskEditWidget::setEditText(const QString& text) {
    commit(text, 0);
}

void TMaskEditWidget::setEditTextQuietly(const QString& text) {
    // commit() runs synchronously, so the flag only covers this one change.
    quiet_ = true;
    commit(text, 0);
    quiet_ = false;
}

void TMaskEditWidget::typeText(const QString& typed) {
    if (typed.isEmpty()) return;
    // The whole string is checked before anything changes, so a paste with one bad character
    // changes nothing.
    if (!std::all_of(typed.begin(), typed.end(), IsCellCharacter)) {
        QApplication::beep();
        return;
    }
    const TRange range = selectionRange();
    // A selection, including the shown cell, is blanked first and typing starts at its start. For
    // "1234" with cell 1 shown, typing "56" gives "1034", then "1564", with the cursor at 3.
    QString text = blanked(this->text(), range);
    int cursor = range.start;
    for (QChar c : typed) {
        if (cursor < text.length()) {
            text[cursor] = c;
        } else if (cursor < CellCount) {
            // A text set shorter than four cells through setEditText grows here, up to CellCount.
            text.append(c);
        } else {
            // No cell left for it.
            QApplication::beep();
            // Nothing is committed, not even the characters already placed: in "1234" with the
            // cursor at 3, typing "56" puts "5" in cell 3 and then finds no cell for "6".
            return;
        }
        ++cursor;
    }
    commit(text, cursor);
}

void TMaskEditWidget::deleteBackward() {
    const TRange range = selectionRange();
    // A user selection is blanked with the cursor kept at its start. Otherwise the range is the
    // shown cell, so the cell before it is blanked and the cursor moves back; at position 0
    // nothing happens.
    if (selectsCells()) {
        commit(blanked(text(), range), range.start);
    } else if (range.start > 0) {
        commit(blanked(text(), {range.start - 1, range.start}), range.start - 1);
    }
}

void TMaskEditWidget::deleteForward() {
    const TRange range = selectionRange();
    if (selectsCells()) {
        // Without a user selection, the cell at the cursor is blanked and the cursor stays; at the
        // end of the text nothing happens.
        commit(blanked(text(), range), range.start);
    } else if (range.start < text().length()) {
        commit(blanked(text(), {range.start, range.start + 1}), range.start);
    }
}

void TMaskEditWidget::cutCells() {
    const TRange range = selectionRange();
    if (range.end == range.start) return;
    // The clipboard gets the characters as shown; the cells are then blanked, not removed, so the
    // other cells keep their places.
    QGuiApplication::clipboard()->setText(selectedText());
    commit(blanked(text(), range), range.start);
}

void TMaskEditWidget::pasteCells(const QString& pasted) {
    // Pasted text follows the typing rules, so a line break, a letter or too many characters beeps
    // and changes nothing.
    typeText(pasted);
}

bool TMaskEditWidget::restoreFocusText() {
    // False leaves Esc unhandled, so it reaches the form.
    if (focusText_ == text()) return false;
    commit(focusText_, 0);
    return true;
}

void TMaskEditWidget::keyPressEvent(QKeyEvent* event) {
    // Accepted first, and branches that do not handle the key ignore it again so that it goes on
    // to the form. QLineEdit sees only the keys that do not change the text, since its own edits
    // would bypass commit().
    event->accept();
    if (event->matches(QKeySequence::Cut)) {
        cutCells();
    } else if (event->matches(QKeySequence::Paste)) {
        pasteCells(QGuiApplication::clipboard()->text());
    } else if (MatchesAny(event, {QKeySequence::Copy, QKeySequence::SelectAll})) {
        // These change no text, so QLineEdit's handling is kept.
        QLineEdit::keyPressEvent(event);
    } else if (MatchesAny(event, {QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteStartOfWord,
                                  QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine,
                                  QKeySequence::DeleteCompleteLine})) {
        // Edits that would close up or lose cells.
    } else if (handleNavigation(event)) {
    } else if (event->key() == Qt::Key_Backspace) {
        deleteBackward();
    } else if (event->key() == Qt::Key_Delete) {
        deleteForward();
    } else if (event->key() == Qt::Key_Insert) {
    } else if (event->key() == Qt::Key_Escape) {
        // Esc with an unchanged text is left to the form.
        if (!restoreFocusText()) event->ignore();
    } else {
        const QString typed = event->text();
        // Shift is not among the modifiers, so layouts that need Shift for a digit still type.
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Control characters such as the one Enter produces fail isPrint().
        if (!typed.isEmpty() && !command && typed.front().isPrint())
            typeText(typed);
        else
            event->ignore();  // Enter, function keys and shortcuts go on to the form
    }
}

bool TMaskEditWidget::handleNavigation(QKeyEvent* event) {
    const TRange range = selectionRange();
    const bool cellsSelected = selectsCells();
    if (event->matches(QKeySequence::MoveToNextChar)) {
        // With cell 1 shown, the range is 1..2 and the cursor goes to 2. With a user selection
        // 1..3 it goes to 3. showCursorAt clamps the value, so Right at the end stays there.
        showCursorAt(cellsSelected ? range.end : range.start + 1);
    } else if (event->matches(QKeySequence::MoveToPreviousChar)) {
        // From position 0 this asks for -1, which showCursorAt clamps to 0.
        showCursorAt(cellsSelected ? range.start : range.start - 1);
    } else if (MatchesAny(event, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                                  QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToPreviousWord})) {
        showCursorAt(0);
    } else if (MatchesAny(event, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                                  QKeySequence::MoveToEndOfDocument, QKeySequence::MoveToNextWord})) {
        // At the end no cell is shown, only a plain cursor after the last cell.
        showCursorAt(text().length());
    } else if (MatchesAny(event, {QKeySequence::SelectNextChar, QKeySequence::SelectPreviousChar,
                                  QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine,
                                  QKeySequence::SelectStartOfBlock, QKeySequence::SelectEndOfBlock,
                                  QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument,
                                  QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord})) {
        // A selection grows from the cursor, not from the shown cell.
        if (showsCell()) setCursorPosition(range.start);
        // The selection QLineEdit grows from here is the user's, never a shown cell.
        shownCell_ = -1;
        // The shown cell is anchored after the cell, so without the reset above Shift+Right would
        // shrink it to nothing instead of selecting the cell.
        QLineEdit::keyPressEvent(event);
    } else {
        return false;
    }
    return true;
}

void TMaskEditWidget::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text counts as typed; a preedit is never shown in the cells.
    typeText(event->commitString());
    // Accepted even when typeText refused the text, so QLineEdit never inserts it itself.
    event->accept();
}

void TMaskEditWidget::focusInEvent(QFocusEvent* event) {
    // The snapshot is kept when the focus only returns from an error box or a menu, so Esc still
    // restores the text from before the field was entered. It is taken anyway if none is kept yet.
    if (!ComesBackFromAnotherWindow(event) || !focusTextKept_) {
        focusText_ = text();
        focusTextKept_ = true;
    }
    QLineEdit::focusInEvent(event);
    // QLineEdit may have selected all of the text, on focus by Tab for example; only without a
    // selection is the cell at the cursor shown.
    if (!hasSelectedText()) showCursorAt(cursorPosition());
}

void TMaskEditWidget::focusOutEvent(QFocusEvent* event) {
    // Only a real leave drops the snapshot, so a popup or another window in front keeps it.
    if (!ComesBackFromAnotherWindow(event)) focusTextKept_ = false;
    QLineEdit::focusOutEvent(event);
}

void TMaskEditWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // QLineEdit gets neither the press nor the release of the middle button, so its own paste
        // never runs.
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TMaskEditWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        // X11's paste of the primary selection, through the cells' rules.
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard->supportsSelection()) {
            // Pasting starts at the cell under the click.
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteCells(clipboard->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    // A click without a drag shows the cell it put the cursor at.
    if (event->button() == Qt::LeftButton && !hasSelectedText()) showCursorAt(cursorPosition());
}

// The stock menu calls QLineEdit's own non-virtual editing slots, so the
// field has a menu of its own.
void TMaskEditWidget::contextMenuEvent(QContextMenuEvent* event) {
    const bool selection = hasSelectedText();
    QMenu menu(this);
    QAction* cut = menu.addAction(MenuText("Cu&t", QKeySequence::Cut), this, [this] { cutCells(); });
    cut->setEnabled(selection);
    QAction* copy = menu.addAction(MenuText("&Copy", QKeySequence::Copy), this, [this] { this->copy(); });
    copy->setEnabled(selection);
    QAction* paste = menu.addAction(MenuText("&Paste", QKeySequence::Paste), this,
                                    [this] { pasteCells(QGuiApplication::clipboard()->text()); });
    paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    // Blanks the selection in the same way as the Delete key does on a selection.
    QAction* remove = menu.addAction(QStringLiteral("Delete"), this, [this] {
        const TRange range = selectionRange();
        commit(blanked(text(), range), range.start);
    });
    remove->setEnabled(selection);
    menu.addSeparator();
    QAction* all = menu.addAction(MenuText("Select All", QKeySequence::SelectAll), this, [this] { selectAll(); });
    all->setEnabled(!text().isEmpty());
    // exec() blocks while the menu is open. The focus change it causes comes with
    // PopupFocusReason, which the focus handlers treat as the field never being left.
    menu.exec(event->globalPos());
    event->accept();
}

TMaskEditWidget::TRange TMaskEditWidget::selectionRange() const {
    if (hasSelectedText()) return {selectionStart(), selectionEnd()};
    // Without a selection the range is empty at the cursor, so blanked() changes nothing.
    return {cursorPosition(), cursorPosition()};
}

// The position is clamped to 0..length, so -1 becomes 0 and 7 becomes 4 on a four-cell text.
void TMaskEditWidget::showCursorAt(int position) {
    const int cursor = std::clamp(position, 0, static_cast<int>(text().length()));
    if (hasFocus() && cursor < text().length()) {
        // Selecting backwards from cursor+1 leaves the cursor before the cell. At 2 in "1234", "3"
        // is selected with the cursor before it.
        setSelection(cursor + 1, -1);  // the cell selected, the cursor before it
        shownCell_ = cursor;
    } else {
        setCursorPosition(cursor);
        shownCell_ = -1;
    }
}

bool TMaskEditWidget::showsCell() const {
    // Any change QLineEdit made to the selection or the cursor makes the selection count as the
    // user's.
    return shownCell_ >= 0 && selectionStart() == shownCell_ && selectionEnd() == shownCell_ + 1 &&
           cursorPosition() == shownCell_;
}

bool TMaskEditWidget::selectsCells() const {
    return hasSelectedText() && !showsCell();
}

// The one place the text changes.
void TMaskEditWidget::commit(const QString& text, int cursor) {
    const bool changed = text != this->text();
    // The text is set only on a real change; showCursorAt then fixes the cursor and the shown cell
    // either way.
    if (changed) setText(text);
    showCursorAt(cursor);
    // Emitted after the cursor is placed, so handlers see the final state.
    if (changed && !quiet_) emit this->changed();
}

QString TMaskEditWidget::blanked(QString text, TRange range) const {
    // Indices outside the text are skipped: {3, 6} on a four-cell text blanks only cell 3.
    for (int i = std::max(range.start, 0); i < std::min(range.end, static_cast<int>(text.length())); ++i)
        text[i] = QChar(Blank);
    return text;
}

}  // namespace tovelka
