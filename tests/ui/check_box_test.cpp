/*
 * Checks that a TCheckBox raises OnClick once for each click or Space press of the user and never
 * when Checked is set in code, and that its box sits at the right end with no caption. SetUp shows
 * the form and waits until it is active, so the simulated input reaches the widget.
 */
#include "ui/vcl/check_box.h"
#include "ui/vcl/form.h"

#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

class CheckBoxTest : public testing::Test {
protected:
    void SetUp() override {
        box = form.CreateComponent<TCheckBox>("chkEnabled1");
        box->SetBounds(48, 32, 24, 17);
        box->OnClick = [this](TObject* Sender) {
            EXPECT_EQ(Sender, box);
            ++clicks;
        };
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }

    TForm form;
    TCheckBox* box = nullptr;
    int clicks = 0;
};

TEST_F(CheckBoxTest, EachClickOfTheUserRaisesOneEvent) {
    QTest::mouseClick(box->Widget(), Qt::LeftButton);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(clicks, 1);
    // The box is focused first so that the Space press acts on it.
    box->Widget()->setFocus();
    QTest::keyClick(box->Widget(), Qt::Key_Space);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST_F(CheckBoxTest, SettingCheckedRaisesNothing) {
    box->SetChecked(true);
    box->SetChecked(true);
    box->SetChecked(false);
    EXPECT_EQ(clicks, 0);
}

TEST_F(CheckBoxTest, TheBoxStandsAtTheRightEndWithoutCaption) {
    QStyleOptionButton option;
    option.initFrom(box->Widget());
    const QRect indicator =
        box->Widget()->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box->Widget());
    // The indicator's left edge lies past the middle minus half its width, so its centre is right
    // of the box's middle.
    EXPECT_GT(indicator.left(), box->Width() / 2 - indicator.width() / 2);
    EXPECT_TRUE(box->Widget()->text().isEmpty());
    // The whole area takes the click, its empty left end too.
    QTest::mouseClick(box->Widget(), Qt::LeftButton, {}, QPoint(1, 8));
    // The point (1, 8) lies at the far left, away from the indicator, and the click still counts
    // once.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tovelka
