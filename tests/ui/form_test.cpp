/*
 * Checks TForm with components of many kinds: the order and lookup of components, the focus order,
 * the scrolled client area and the caption. It also checks how FitFrameInto places the designed
 * frame on screens of several sizes. SetUp creates eight components, sets their bounds and values,
 * and gives six of them tab orders that differ from their creation order; the label and the save
 * dialog get none.
 */
#include "ui/vcl/button.h"
#include "ui/vcl/check_box.h"
#include "ui/vcl/combo_box.h"
#include "ui/vcl/form.h"
#include "ui/vcl/form_window.h"
#include "ui/vcl/label.h"
#include "ui/vcl/mask_edit.h"
#include "ui/vcl/memo.h"
#include "ui/vcl/radio_group.h"
#include "ui/vcl/save_dialog.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <typeinfo>

namespace tovelka {
namespace {

class FormTest : public testing::Test {
protected:
    void SetUp() override {
        label = form.CreateComponent<TLabel>("Label1");
        label->SetBounds(232, 0, 60, 20);
        exit = form.CreateComponent<TButton>("btnExit");
        exit->SetBounds(304, 616, 75, 25);
        toggle = form.CreateComponent<TCheckBox>("chkToggle1");
        toggle->SetBounds(144, 32, 24, 17);
        delay = form.CreateComponent<TMaskEdit>("mskDelay1");
        delay->SetBounds(424, 24, 65, 24);
        delay->SetText("  25");
        system = form.CreateComponent<TComboBox>("cbSystem1");
        system->SetBounds(232, 24, 65, 24);
        system->SetText("0");
        format = form.CreateComponent<TRadioGroup>("grpFormat");
        format->SetBounds(16, 496, 121, 57);
        format->SetItems({"Pronto", "Internal"});
        format->SetItemIndex(0);
        memo = form.CreateComponent<TMemo>("mmCode");
        memo->SetBounds(144, 344, 401, 209);
        dialog = form.CreateComponent<TSaveDialog>("SaveDialog1");
        // Tab orders 0 to 5 run exit, system, toggle, delay, format, memo, unlike the creation
        // order.
        exit->SetTabOrder(0);
        toggle->SetTabOrder(2);
        delay->SetTabOrder(3);
        system->SetTabOrder(1);
        format->SetTabOrder(4);
        memo->SetTabOrder(5);
    }

    TForm form;
    TLabel* label = nullptr;
    TButton* exit = nullptr;
    TCheckBox* toggle = nullptr;
    TMaskEdit* delay = nullptr;
    TComboBox* system = nullptr;
    TRadioGroup* format = nullptr;
    TMemo* memo = nullptr;
    TSaveDialog* dialog = nullptr;
};

TEST_F(FormTest, KeepsComponentsInCreationOrderWithNameAndClass) {
    ASSERT_EQ(form.ComponentCount(), 8);
    const char* names[] = {"Label1",    "btnExit",   "chkToggle1", "mskDelay1",
                           "cbSystem1", "grpFormat", "mmCode",     "SaveDialog1"};
    const std::type_info* classes[] = {&typeid(TLabel),    &typeid(TButton),    &typeid(TCheckBox),
                                       &typeid(TMaskEdit), &typeid(TComboBox),  &typeid(TRadioGroup),
                                       &typeid(TMemo),     &typeid(TSaveDialog)};
    for (int i = 0; i < form.ComponentCount(); ++i) {
        EXPECT_EQ(form.Components(i)->Name(), names[i]);
        // typeid of the dereferenced pointer gives the dynamic class, so each component must be
        // exactly the class listed.
        EXPECT_EQ(typeid(*form.Components(i)), *classes[i]) << names[i];
    }
    // Index 8 is one past the last component and throws.
    EXPECT_THROW(form.Components(8), std::out_of_range);
}

TEST_F(FormTest, FindComponentIgnoresTheCaseOfAToZOnly) {
    // Names match whatever the case of their letters, but a mere prefix or the empty name finds
    // nothing.
    EXPECT_EQ(form.FindComponent("CHKTOGGLE1"), toggle);
    EXPECT_EQ(form.FindComponent("mskdelay1"), delay);
    EXPECT_EQ(form.FindComponent("chkToggle"), nullptr);
    EXPECT_EQ(form.FindComponent(""), nullptr);
    form.CreateComponent<TLabel>("\xC3\xA9tiquette");  // "étiquette"
    // The two non-ASCII bytes here differ from the label's and are not folded, while the ASCII
    // letters after them are, so only the second lookup finds the label.
    EXPECT_EQ(form.FindComponent("\xC3\x89TIQUETTE"), nullptr);
    EXPECT_NE(form.FindComponent("\xC3\xA9TIQUETTE"), nullptr);
}

TEST_F(FormTest, FindComponentReturnsTheFirstOfEqualNames) {
    TLabel* first = form.CreateComponent<TLabel>("Twin");
    form.CreateComponent<TLabel>("TWIN");
    // Both names fold to "twin", and the one created first is returned.
    EXPECT_EQ(form.FindComponent("twin"), first);
}

TEST_F(FormTest, ShowingFocusesTheFirstControlInTabOrderAndTabFollowsTheOrder) {
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    // Tab wraps from the memo back to exit. The radio group takes the focus through its first
    // button.
    QWidget* expected[] = {exit->Widget(),    system->Widget(), toggle->Widget(), delay->Widget(),
                           format->Button(0), memo->Widget(),   exit->Widget()};
    EXPECT_EQ(QApplication::focusWidget(), expected[0]);
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "tab " << i;
    }
}

TEST_F(FormTest, ResizingMovesNothingAndScrollBarsCoverTheControls) {
    // The designed frame. The client area's size comes from the controls, not from the frame.
    form.SetBounds(199, 69, 664, 671);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    QScrollArea* window = form.Widget();
    EXPECT_EQ(form.ClientWidget()->size(), QSize(545, 641));  // the memo's right, the Exit button's bottom
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(window->verticalScrollBar()->isVisible());

    window->resize(300, 200);
    // The short wait lets the scroll area update its bars after the resize before they are
    // checked.
    QTest::qWait(20);
    EXPECT_TRUE(window->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window->verticalScrollBar()->isVisible());
    window->resize(1000, 900);
    QTest::qWait(20);
    EXPECT_FALSE(window->horizontalScrollBar()->isVisible());
    // Growing the window leaves every control where it was designed and keeps the client area at
    // the origin.
    EXPECT_EQ(memo->Widget()->geometry(), QRect(144, 344, 401, 209));
    EXPECT_EQ(exit->Widget()->geometry(), QRect(304, 616, 75, 25));
    EXPECT_EQ(form.ClientWidget()->pos(), QPoint(0, 0));
}

TEST_F(FormTest, CaptionIsTheWindowTitle) {
    form.SetCaption("Learned code generator RC5 IrDA device on parallel port");
    EXPECT_EQ(form.Caption(), "Learned code generator RC5 IrDA device on parallel port");
    EXPECT_EQ(form.Widget()->windowTitle(), "Learned code generator RC5 IrDA device on parallel port");
}

struct TFitCase {
    const char* name;
    QRect available;
    QRect placed;
};

void PrintTo(const TFitCase& fit, std::ostream* out) {
    *out << fit.name;
}

class FitFrameTest : public testing::TestWithParam<TFitCase> {};

// The designed frame (199, 69, 664, 671) on screens of several sizes.
TEST_P(FitFrameTest, MovesOnlyAsFarAsNeededAndCutsOnlyWhatIsTooLarge) {
    EXPECT_EQ(FitFrameInto(QRect(199, 69, 664, 671), GetParam().available), GetParam().placed);
}

// Worked examples: on 1024x708 the frame's bottom at 69 + 671 = 740 lies too low, so the frame
// moves up to 708 - 671 = 37. On a screen 800 wide it moves left to 800 - 664 = 136. Below a panel
// at 100, the height of 668 cuts the frame to 668 at y 100. The 640x512 screen cuts both width and
// height. On the screen at x 1280 the frame moves right to 1280. An empty rectangle leaves the
// frame as designed.
INSTANTIATE_TEST_SUITE_P(Screens, FitFrameTest,
                         testing::Values(TFitCase{"Fits", {0, 0, 1280, 1024}, {199, 69, 664, 671}},
                                         TFitCase{"FitsBesidePanels", {48, 32, 1232, 992}, {199, 69, 664, 671}},
                                         TFitCase{"ScreenOf1024x768", {0, 0, 1024, 768}, {199, 69, 664, 671}},
                                         TFitCase{"BottomPanelOn1024x768", {0, 0, 1024, 708}, {199, 37, 664, 671}},
                                         TFitCase{"TopPanelOn1024x768", {0, 100, 1024, 668}, {199, 100, 664, 668}},
                                         TFitCase{"NarrowScreen", {0, 0, 800, 1024}, {136, 69, 664, 671}},
                                         TFitCase{"ScreenOf800x600", {0, 0, 800, 600}, {136, 0, 664, 600}},
                                         TFitCase{"DoubleScaleOn1280x1024", {0, 0, 640, 512}, {0, 0, 640, 512}},
                                         TFitCase{"SecondScreenToTheRight", {1280, 0, 1024, 768}, {1280, 69, 664, 671}},
                                         TFitCase{"NoScreen", {}, {199, 69, 664, 671}}),
                         [](const testing::TestParamInfo<TFitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tovelka
