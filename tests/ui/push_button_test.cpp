/*
 * Shows a form with a button and a check box and counts the button's OnClick calls. Enter, keypad
 * Enter, Space and a mouse click each count once. The button is never default, so Enter pressed in
 * the check box does not click it.
 */
#include "ui/vcl/button.h"
#include "ui/vcl/check_box.h"
#include "ui/vcl/form.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

class PushButtonTest : public testing::Test {
protected:
    void SetUp() override {
        button = form.CreateComponent<TButton>("btnExit");
        button->SetBounds(304, 616, 75, 25);
        button->SetCaption("Exit");
        box = form.CreateComponent<TCheckBox>("chkEnabled1");
        box->SetBounds(48, 32, 24, 17);
        button->OnClick = [this](TObject* Sender) {
            EXPECT_EQ(Sender, button);
            ++clicks;
        };
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }

    TForm form;
    TButton* button = nullptr;
    TCheckBox* box = nullptr;
    int clicks = 0;
};

TEST_F(PushButtonTest, EnterAndSpaceClickTheFocusedButton) {
    button->Widget()->setFocus();
    QTest::keyClick(button->Widget(), Qt::Key_Return);
    // Keypad Enter is a separate key that arrives with the keypad modifier.
    QTest::keyClick(button->Widget(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button->Widget(), Qt::Key_Space);
    EXPECT_EQ(clicks, 3);
}

TEST_F(PushButtonTest, IsNeverTheDefaultButton) {
    EXPECT_FALSE(button->Widget()->isDefault());
    EXPECT_FALSE(button->Widget()->autoDefault());
    box->Widget()->setFocus();
    // If the button were default or auto-default, this Return would click it.
    QTest::keyClick(box->Widget(), Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
}

TEST_F(PushButtonTest, MouseClickRaisesOneClick) {
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tovelka
