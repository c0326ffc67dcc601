#pragma once

#include <QLineEdit>
#include <QString>

namespace tovelka {

// The edit field of a "####;1;0" masked edit: four cells, each a digit, a
// space, "+" or "-", with "0" as the blank. Typing replaces the cell at the
// cursor and moves on; deleting puts the blank into cells, which never close
// up; a refused character beeps and changes nothing. The cell at the cursor is
// shown selected. Esc restores the text the field had when it got the focus.
//
// QLineEdit's own input masks differ (no space, no beep, blank cells dropped
// from text()), so every way of changing the text is handled here and all of
// them end in commit(), which emits changed() on a real change.
class TMaskEditWidget : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int CellCount = 4;
    static constexpr char16_t Blank = u'0';

    explicit TMaskEditWidget(QWidget* parent = nullptr);

    // Takes the text unchanged, whatever its length; emits changed() when it
    // differs.
    void setEditText(const QString& text);
    // The same without emitting changed().
    void setEditTextQuietly(const QString& text);

signals:
    // After every change of the text, the program's included.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The operations behind the keys and the context menu.
    void typeText(const QString& typed);
    void deleteBackward();
    void deleteForward();
    void cutCells();
    void pasteCells(const QString& pasted);
    bool restoreFocusText();

    struct TRange {
        int start;
        int end;
    };
    TRange selectionRange() const;
    void showCursorAt(int position);
    // Whether the selection is only the cell shown at the cursor, or one the
    // user made.
    bool showsCell() const;
    bool selectsCells() const;
    void commit(const QString& text, int cursor);
    QString blanked(QString text, TRange range) const;
    bool handleNavigation(QKeyEvent* event);

    bool quiet_ = false;
    QString focusText_;
    bool focusTextKept_ = false;
    int shownCell_ = -1;
};

}  // namespace tovelka
