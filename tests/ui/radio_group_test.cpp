/*
 * Places a radio group between two buttons and counts its OnClick calls. It checks that only a
 * user picking a different item raises a click, that SetItemIndex clamps its value and raises
 * none, that -1 leaves every button unchecked, and that Tab enters the group at the selected item.
 */
#include "ui/vcl/button.h"
#include "ui/vcl/form.h"
#include "ui/vcl/radio_group.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

class RadioGroupTest : public testing::Test {
protected:
    void SetUp() override {
        before = form.CreateComponent<TButton>("btnBefore");
        before->SetBounds(0, 0, 75, 25);
        group = form.CreateComponent<TRadioGroup>("grpFormat");
        group->SetBounds(16, 40, 121, 57);
        group->SetCaption("Generated format");
        group->SetItems({"Pronto", "Internal"});
        group->SetItemIndex(0);
        after = form.CreateComponent<TButton>("btnAfter");
        after->SetBounds(0, 100, 75, 25);
        group->OnClick = [this](TObject* Sender) {
            EXPECT_EQ(Sender, group);
            ++clicks;
        };
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }

    TForm form;
    TButton* before = nullptr;
    TRadioGroup* group = nullptr;
    TButton* after = nullptr;
    int clicks = 0;
};

TEST_F(RadioGroupTest, OnlySelectingAnotherItemRaisesAClick) {
    // Item 0 is already selected by SetUp, so clicking it raises nothing. The same goes for
    // clicking item 1 a second time.
    QTest::mouseClick(group->Button(0), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(group->Button(1), Qt::LeftButton);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(group->Button(1), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RadioGroupTest, ArrowKeysSelectTheNextItem) {
    group->Button(0)->setFocus();
    QTest::keyClick(group->Button(0), Qt::Key_Down);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(RadioGroupTest, SettingItemIndexClampsAndRaisesNothing) {
    // Pairs of value set and ItemIndex expected with two items: values above 1 clamp to 1 (7 and 2
    // give 1), and values below -1 clamp to -1, meaning no item.
    const std::pair<int, int> cases[] = {{1, 1}, {7, 1}, {0, 0}, {-1, -1}, {-5, -1}, {2, 1}};
    for (const auto& [set, got] : cases) {
        group->SetItemIndex(set);
        EXPECT_EQ(group->ItemIndex(), got) << "set " << set;
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(RadioGroupTest, NoItemSelectedUntilTheUserPicksOne) {
    group->SetItemIndex(-1);
    EXPECT_FALSE(group->Button(0)->isChecked());
    EXPECT_FALSE(group->Button(1)->isChecked());
    QTest::mouseClick(group->Button(0), Qt::LeftButton);
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(clicks, 1);
}

// Tab lands on the selected button 1, not button 0, and the next Tab leaves the group. Backtab
// returns to the selected button.
TEST_F(RadioGroupTest, TabReachesTheSelectedItem) {
    group->SetItemIndex(1);
    before->Widget()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), group->Button(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after->Widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), group->Button(1));
}

}  // namespace
}  // namespace tovelka
