/*
 * Checks when a TComboBox raises OnChange and how its drop-down list behaves. SetUp fills the box
 * with the 128 items "0" to "127", sets its text to "0", adds a second box to move the focus to,
 * counts changes, shows the form and focuses the first box so that typed keys reach its line edit.
 * Typing, pasting, cutting and choosing from the list count as changes. SetText, Enter and focus
 * moves do not, and none of them adds an item.
 */
#include "ui/vcl/combo_box.h"
#include "ui/vcl/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

class ComboBoxTest : public testing::Test {
protected:
    void SetUp() override {
        combo = form.CreateComponent<TComboBox>("cbCommand1");
        combo->SetBounds(0, 0, 65, 24);
        std::vector<std::string> items;
        // Each item's text is its index, so row numbers and texts agree in the checks below.
        for (int i = 0; i < 128; ++i) items.push_back(std::to_string(i));
        combo->SetItems(items);
        combo->SetText("0");
        other = form.CreateComponent<TComboBox>("cbSystem1");
        other->SetBounds(0, 30, 65, 24);
        combo->OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, combo);
            ++changes;
        };
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
        combo->Widget()->setFocus();
    }

    // The line edit of the editable box, where typed keys go.
    QLineEdit* Edit() const { return combo->Widget()->lineEdit(); }

    TForm form;
    TComboBox* combo = nullptr;
    TComboBox* other = nullptr;
    int changes = 0;
};

TEST_F(ComboBoxTest, TypingRaisesOneChangePerKeystroke) {
    combo->SetText("");
    QTest::keyClicks(Edit(), "12");
    EXPECT_EQ(combo->Text(), "12");
    // SetText("") raised nothing, so the two keystrokes alone give 2.
    EXPECT_EQ(changes, 2);
}

TEST_F(ComboBoxTest, ChoosingAnItemWithTheMouseRaisesOneChange) {
    combo->Widget()->showPopup();
    QAbstractItemView* list = combo->Widget()->view();
    const QModelIndex item = list->model()->index(12, 0);
    // With eight rows visible, row 12 starts outside the view and must be scrolled in before its
    // centre can be clicked.
    list->scrollTo(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    EXPECT_EQ(combo->Text(), "12");
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, ChoosingAnItemWithAnArrowKeyRaisesOneChange) {
    QTest::keyClick(combo->Widget(), Qt::Key_Down);
    // From item "0" the Down key moves to item 1.
    EXPECT_EQ(combo->Text(), "1");
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, SettingTheTextRaisesNothingAndAddsNoItem) {
    combo->SetText("12");
    combo->SetText("abc");
    EXPECT_EQ(combo->Text(), "abc");
    // "abc" is no item, yet the count stays 128.
    EXPECT_EQ(combo->ItemCount(), 128);
    EXPECT_EQ(changes, 0);
}

TEST_F(ComboBoxTest, EnterAndLeavingRaiseNothingAndAddNoItem) {
    combo->SetText("");
    QTest::keyClicks(Edit(), "5");
    QTest::keyClick(Edit(), Qt::Key_Enter);
    QTest::keyClick(Edit(), Qt::Key_Return);
    other->Widget()->setFocus();
    combo->Widget()->setFocus();
    QTest::keyClicks(Edit(), "x");
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(combo->Text(), "5x");
    EXPECT_EQ(combo->ItemCount(), 128);
    // Worked example: typing "5" and typing "x" are one change each. Enter, Return and leaving and
    // coming back add nothing, so the text is "5x" and changes is 2.
    EXPECT_EQ(changes, 2);
}

TEST_F(ComboBoxTest, PastingRaisesOneChange) {
    QGuiApplication::clipboard()->setText("77");
    Edit()->selectAll();
    // The paste replaces the selected "0" with "77" as one change, not one per character.
    QTest::keyClick(Edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(combo->Text(), "77");
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboBoxTest, CuttingRaisesOneChange) {
    combo->SetText("123");
    Edit()->selectAll();
    QTest::keyClick(Edit(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(changes, 1);
}

// The list is built when it is first needed, after the form's font has come.
TEST_F(ComboBoxTest, TheListShowsTheFontTheBoxGot) {
    // The family is compared with the box's own font rather than with the name asked for, so the
    // check holds whichever font Qt resolves the name to. The pixel size must come through
    // exactly.
    QFont font("Inconsolata");
    font.setPixelSize(16);
    form.SetFont(font);
    combo->Widget()->showPopup();
    EXPECT_EQ(combo->Widget()->view()->font().pixelSize(), 16);
    EXPECT_EQ(combo->Widget()->view()->font().family(), combo->Widget()->font().family());
}

TEST_F(ComboBoxTest, ShowsEightItemsUnsortedWithoutCompletion) {
    EXPECT_EQ(combo->Widget()->maxVisibleItems(), 8);
    EXPECT_EQ(combo->Widget()->completer(), nullptr);
    EXPECT_EQ(combo->Widget()->insertPolicy(), QComboBox::NoInsert);
    // Sorted as text, "10" would be item 2 ("0", "1", "10", ...), so "2" there shows that the
    // items keep the order they were added in.
    EXPECT_EQ(combo->Item(2), "2");
    EXPECT_EQ(combo->Item(10), "10");
}

// The list follows the text: the arrow keys step from the item the field
// shows, and in the open list each move chooses, as a mouse choice does.
struct TListAction {
    const char* name;
    void (*act)(TComboBox* combo);
    // The text expected after the action.
    std::string text;
    // The OnChange count expected after the action; a SetText inside the action adds none.
    int changes;
};

void Type(TComboBox* combo, const char* keys) {
    QTest::keyClicks(combo->Widget()->lineEdit(), keys);
}
void Key(QWidget* widget, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(widget, key);
}
// Returns the list's view, so keys sent to it act on the open list and not on the field.
QWidget* OpenList(TComboBox* combo) {
    combo->Widget()->showPopup();
    return combo->Widget()->view();
}

const TListAction ListActions[] = {
    {"DownAfterTyping5",
     [](TComboBox* c) {
         // Typing "5" is one change, and Down steps from item 5 to item 6, a second change.
         c->SetText("");
         Type(c, "5");
         Key(c->Widget(), Qt::Key_Down);
     },
     "6", 2},
    {"UpAfterTyping12",
     [](TComboBox* c) {
         c->SetText("");
         Type(c, "12");
         Key(c->Widget(), Qt::Key_Up);
     },
     "11", 3},
    {"DownAfterASetText",
     [](TComboBox* c) {
         c->SetText("12");
         Key(c->Widget(), Qt::Key_Down);
     },
     "13", 1},
    {"DownAfterTextThatIsNoItemStepsFromTheLastItem",
     [](TComboBox* c) {
         c->SetText("12");
         // "12x" matches no item, so Down steps from item 12, the last item the field showed, to
         // 13.
         Type(c, "x");
         Key(c->Widget(), Qt::Key_Down);
     },
     "13", 2},
    {"DownInTheOpenList",
     [](TComboBox* c) {
         c->SetText("12");
         Key(OpenList(c), Qt::Key_Down);
     },
     "13", 1},
    {"ThreeDownsInTheOpenList",
     [](TComboBox* c) {
         c->SetText("12");
         // Each move in the open list chooses an item and counts: from 12 to 15 with 3 changes.
         Key(OpenList(c), Qt::Key_Down, 3);
     },
     "15", 3},
    {"UpAtTheFirstItemInTheOpenList", [](TComboBox* c) { Key(OpenList(c), Qt::Key_Up); }, "0", 0},
    {"DownThenEnterInTheOpenList",
     [](TComboBox* c) {
         c->SetText("12");
         QWidget* list = OpenList(c);
         Key(list, Qt::Key_Down);
         // Enter after the move keeps 13 and adds no second change.
         Key(list, Qt::Key_Return);
     },
     "13", 1},
    {"DownThenEscapeInTheOpenList",
     [](TComboBox* c) {
         c->SetText("12");
         QWidget* list = OpenList(c);
         Key(list, Qt::Key_Down);
         // Escape keeps the item the move chose and does not undo its change.
         Key(list, Qt::Key_Escape);
     },
     "13", 1},
    {"EnterWithoutAMoveInTheOpenList",
     [](TComboBox* c) {
         c->SetText("12");
         // Enter alone still counts as a choice and raises one change, though the text stays "12".
         Key(OpenList(c), Qt::Key_Return);
     },
     "12", 1},
};

// Lets gtest print the case's name instead of its bytes.
void PrintTo(const TListAction& action, std::ostream* out) {
    *out << action.name;
}

// Reuses ComboBoxTest's SetUp, so each action starts from the text "0" with no changes.
class ComboBoxListTest : public ComboBoxTest, public testing::WithParamInterface<TListAction> {};

TEST_P(ComboBoxListTest, GivesTheTextAndChanges) {
    GetParam().act(combo);
    EXPECT_EQ(combo->Text(), GetParam().text);
    EXPECT_EQ(changes, GetParam().changes);
    EXPECT_EQ(combo->ItemCount(), 128);
}

// Each instance is named by the case's name, which gtest accepts because the names hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Actions, ComboBoxListTest, testing::ValuesIn(ListActions),
                         [](const testing::TestParamInfo<TListAction>& info) { return info.param.name; });

TEST_F(ComboBoxTest, TheListOpensOnTheItemTheFieldShows) {
    combo->SetText("12");
    combo->Widget()->showPopup();
    // The open list's current row is the item the field shows, whether the text was set with
    // SetText or typed.
    EXPECT_EQ(combo->Widget()->view()->currentIndex().row(), 12);
    combo->Widget()->hidePopup();
    combo->SetText("");
    QTest::keyClicks(Edit(), "57");
    combo->Widget()->showPopup();
    EXPECT_EQ(combo->Widget()->view()->currentIndex().row(), 57);
}

}  // namespace
}  // namespace tovelka
