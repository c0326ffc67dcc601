/*
 * Drives a TMaskEdit on a shown form with simulated keys, clipboard text, input-method commits and
 * a context menu, then checks the resulting edit text and how often OnChange fired. The fixture
 * creates the field with the text "  25" and counts OnChange calls. Focus seeds the edit text and
 * clears the count, so each case counts only the changes its own input causes. PressKeys turns a
 * line such as "<Home>12" into key clicks, which lets the parameterised table state each case as
 * before, clipboard, keys, after and change count.
 */
#include "ui/vcl/form.h"
#include "ui/vcl/mask_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace tovelka {
namespace {

// Keys as a line of text: plain characters are typed, <Name> is a key.
void PressKeys(QWidget* widget, const std::string& keys) {
    // One entry of the token table: the name written between angle brackets, and the key and
    // modifiers it sends.
    struct TNamedKey {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    static const TNamedKey named[] = {
        {"Home", Qt::Key_Home, Qt::NoModifier},
        {"End", Qt::Key_End, Qt::NoModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Esc", Qt::Key_Escape, Qt::NoModifier},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
    };
    // A token moves i onto its closing bracket, and the loop's ++i then steps past it. For
    // "<Home>1", i=0 finds close=5 and the name "Home", i becomes 5, and the next pass types '1'.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '<') {
            QTest::keyClick(widget, keys[i]);
            continue;
        }
        const std::size_t close = keys.find('>', i);
        const std::string name = keys.substr(i + 1, close - i - 1);
        i = close;
        bool found = false;
        for (const TNamedKey& key : named) {
            if (name == key.name) {
                QTest::keyClick(widget, key.key, key.modifiers);
                found = true;
            }
        }
        // A fatal assertion here returns only from PressKeys, so the keys after an unknown name
        // are not sent, and the calling test goes on to its own checks.
        ASSERT_TRUE(found) << "unknown key " << name;
    }
}

class MaskEditTest : public testing::Test {
protected:
    void SetUp() override {
        // The component name also becomes the widget's object name, which the signal tests look
        // up.
        edit = form.CreateComponent<TMaskEdit>("mskDelay1");
        edit->SetBounds(0, 0, 65, 24);
        // The spaces become the blank "0", giving "0025", as SettingTextTurnsSpacesIntoTheBlank
        // checks.
        edit->SetText("  25");
        // Checks that the handler receives the field itself as Sender and counts each call.
        edit->OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, edit);
            ++changes;
        };
        form.Show();
        // Key clicks reach the widget only once the window is active and can take focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }

    // Gives the field the focus with EditText as its text.
    void Focus(const std::string& editText) {
        // RestoreEditText raises no change, as ProgramSetsRaiseAChangeOnlyWhenTheTextChanges
        // shows, so seeding does not disturb the count.
        edit->RestoreEditText(editText);
        edit->Widget()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(edit->Widget()->hasFocus());
        // Clears changes made by SetUp and by gaining focus, so the count covers only the keys
        // sent afterwards.
        changes = 0;
    }

    TForm form;
    TMaskEdit* edit = nullptr;
    int changes = 0;
};

// before is the text at focus, clipboard is what Ctrl+V pastes, keys follow PressKeys' syntax, and
// after and changes are the expected text and OnChange count.
struct TMaskCase {
    const char* before;
    const char* clipboard;
    const char* keys;
    const char* after;
    int changes;
};

class MaskEditKeysTest : public MaskEditTest, public testing::WithParamInterface<TMaskCase> {};

TEST_P(MaskEditKeysTest, GivesTheTextAndChangeCount) {
    const TMaskCase& c = GetParam();
    // The clipboard is set even when empty, so "<Ctrl+V>" with "" tests that an empty paste is
    // refused.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    Focus(c.before);
    PressKeys(edit->Widget(), c.keys);
    EXPECT_EQ(edit->EditText(), c.after);
    EXPECT_EQ(changes, c.changes);
}

// Each accepted keystroke counts one change. "<Home>12" on "0025" replaces cell 0 to give "1025",
// then cell 1 to give "1225": two changes. In the Esc case, "99" makes two changes and the restore
// to "0025" a third, hence 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, MaskEditKeysTest,
    testing::Values(
        // Typing replaces the cell at the cursor and moves on.
        TMaskCase{"0025", "", "<End><Backspace>", "0020", 1}, TMaskCase{"0025", "", "<Home>1", "1025", 1},
        TMaskCase{"0025", "", "<Home><Right> ", "0 25", 1}, TMaskCase{"0025", "", "<Home>12", "1225", 2},
        TMaskCase{"0025", "", "<Home>-", "-025", 1}, TMaskCase{"0025", "", "<Home><Right>+", "0+25", 1},
        // Refused: other characters, and typing past the last cell.
        TMaskCase{"0025", "", "<Home>x", "0025", 0}, TMaskCase{"0025", "", "<Home>.", "0025", 0},
        TMaskCase{"0025", "", "<End>7", "0025", 0},
        // Deleting puts the blank "0" into cells; they never close up.
        TMaskCase{"1234", "", "<Home><Right><Right><Backspace><Backspace>", "0034", 2},
        TMaskCase{"1234", "", "<Home><Backspace>", "1234", 0},
        TMaskCase{"1234", "", "<Home><Delete><Delete>", "0234", 1},
        TMaskCase{"1234", "", "<Home><Right><Delete>", "1034", 1}, TMaskCase{"1234", "", "<End><Delete>", "1234", 0},
        TMaskCase{"1234", "", "<Ctrl+A><Backspace>", "0000", 1}, TMaskCase{"1234", "", "<Ctrl+A>5", "5000", 1},
        TMaskCase{"0025", "", "<End><Backspace><Backspace>", "0000", 2},
        // Cut blanks the selected cells; paste types the clipboard's text.
        TMaskCase{"1234", "", "<Home><Shift+Right><Shift+Right><Ctrl+X>", "0034", 1},
        TMaskCase{"1234", "98", "<Home><Right><Ctrl+V>", "1984", 1},
        TMaskCase{"1234", "9a", "<Home><Ctrl+V>", "1234", 0},
        TMaskCase{"1234", "987", "<Home><Right><Right><Ctrl+V>", "1234", 0},
        TMaskCase{"1234", "", "<Home><Ctrl+V>", "1234", 0},
        // Esc restores the text the field had when it got the focus.
        TMaskCase{"0025", "", "<Home>99<Esc>", "0025", 3}, TMaskCase{"0025", "", "<Esc>", "0025", 0},
        // Edits that would close up cells do nothing.
        TMaskCase{"1234", "", "<Home>5<Ctrl+Z>", "5234", 1}, TMaskCase{"1234", "", "<End><Ctrl+Backspace>", "1234", 0},
        // A shorter edit text, as a settings file can leave it, grows up to
        // four cells.
        TMaskCase{"25", "", "<End>1", "251", 1}, TMaskCase{"25", "", "<End>117", "2511", 2},
        TMaskCase{"25", "", "<End><Backspace>", "20", 1}));

TEST_F(MaskEditTest, SettingTextTurnsSpacesIntoTheBlank) {
    EXPECT_EQ(edit->EditText(), "0025");
}

// The cell under the cursor is shown as a one-character selection. Typing "3" at cell 1 moves the
// selection to cell 2, and past the last cell nothing is selected.
TEST_F(MaskEditTest, ShowsTheCellAtTheCursorSelected) {
    Focus("0025");
    PressKeys(edit->Widget(), "<Home><Right>");
    EXPECT_EQ(edit->Widget()->selectedText(), "0");
    EXPECT_EQ(edit->Widget()->selectionStart(), 1);
    PressKeys(edit->Widget(), "3");
    EXPECT_EQ(edit->Widget()->selectionStart(), 2);
    EXPECT_EQ(edit->Widget()->selectedText(), "2");
    PressKeys(edit->Widget(), "<End>");
    EXPECT_FALSE(edit->Widget()->hasSelectedText());
}

// SetEditText keeps a short or long text as given ("25", "123456") and raises a change only when
// the text differs. SetText pads to "0025" and raises one, while RestoreEditText changes the text
// silently.
TEST_F(MaskEditTest, ProgramSetsRaiseAChangeOnlyWhenTheTextChanges) {
    edit->SetEditText("0025");
    EXPECT_EQ(changes, 0);
    edit->SetEditText("25");
    EXPECT_EQ(edit->EditText(), "25");
    EXPECT_EQ(changes, 1);
    edit->SetEditText("123456");
    EXPECT_EQ(edit->EditText(), "123456");
    EXPECT_EQ(changes, 2);
    edit->SetText("  25");
    EXPECT_EQ(edit->EditText(), "0025");
    EXPECT_EQ(changes, 3);
    edit->RestoreEditText("0099");
    EXPECT_EQ(edit->EditText(), "0099");
    EXPECT_EQ(changes, 3);
}

// Cut copies the selected cells' characters, "23", and blanks them to "0" in place, so "1234"
// becomes "1004".
TEST_F(MaskEditTest, CutPutsTheSelectedCellsOnTheClipboard) {
    Focus("1234");
    PressKeys(edit->Widget(), "<Home><Right><Shift+Right><Shift+Right><Ctrl+X>");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "23");
    EXPECT_EQ(edit->EditText(), "1004");
}

// The committed "7" replaces cell 0 like a typed key. The "é" commit is refused and adds no
// change, so the count stays 1.
TEST_F(MaskEditTest, ComposedTextCountsAsTyped) {
    Focus("0025");
    PressKeys(edit->Widget(), "<Home>");
    QInputMethodEvent accepted;
    accepted.setCommitString("7");
    QApplication::sendEvent(edit->Widget(), &accepted);
    QInputMethodEvent refused;
    refused.setCommitString("é");
    QApplication::sendEvent(edit->Widget(), &refused);
    EXPECT_EQ(edit->EditText(), "7025");
    EXPECT_EQ(changes, 1);
}

TEST_F(MaskEditTest, ContextMenuCutBlanksTheCells) {
    Focus("1234");
    PressKeys(edit->Widget(), "<Ctrl+A>");
    // The timer fires while the menu's own loop runs, since sendEvent below returns only after the
    // menu closes. A failed ASSERT_NE returns from this lambda only. The first action must be Cut.
    QTimer::singleShot(50, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* cut = menu->actions().at(0);
        EXPECT_TRUE(cut->text().startsWith("Cu&t"));
        cut->trigger();
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->Widget()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit->Widget(), &event);
    EXPECT_EQ(edit->EditText(), "0000");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1234");
    EXPECT_EQ(changes, 1);
}

// Neither accepting drops nor starting drags is allowed, so drag and drop cannot change cells
// outside the typing rules.
TEST_F(MaskEditTest, TakesNoDrops) {
    EXPECT_FALSE(edit->Widget()->acceptDrops());
    EXPECT_FALSE(edit->Widget()->dragEnabled());
}

}  // namespace
}  // namespace tovelka
