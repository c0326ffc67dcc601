// Each control's widget, found by the component's name, emits a Qt signal with
// every event its handler gets, and neither for a value the program sets.
#include "ui/vcl/button.h"
#include "ui/vcl/check_box.h"
#include "ui/vcl/combo_box.h"
#include "ui/vcl/form.h"
#include "ui/vcl/mask_edit.h"
#include "ui/vcl/radio_group.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tovelka {
namespace {

// One control per case. setHandler installs a counting handler on OnClick or OnChange,
// setByProgram changes the value from code, and changeByUser makes the same kind of change through
// simulated input.
struct TSignalCase {
    const char* name;
    const char* signal;                                    // as SIGNAL() spells it
    void (*setHandler)(TComponent*, const TNotifyEvent&);  // OnClick or OnChange
    void (*setByProgram)(TComponent*);
    void (*changeByUser)(QWidget*);
};

template <class T>
T* As(TComponent* component) {
    // Gives null when the component is not of type T.
    return dynamic_cast<T*>(component);
}

const TSignalCase cases[] = {
    {"btnExit", SIGNAL(clicked()), [](TComponent* c, const TNotifyEvent& h) { As<TButton>(c)->OnClick = h; },
     [](TComponent* c) { As<TButton>(c)->SetCaption("Exit"); },
     [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }},
    {"chkEnabled1", SIGNAL(clicked()), [](TComponent* c, const TNotifyEvent& h) { As<TCheckBox>(c)->OnClick = h; },
     [](TComponent* c) { As<TCheckBox>(c)->SetChecked(true); },
     [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }},
    {"cbSystem1", SIGNAL(changed()), [](TComponent* c, const TNotifyEvent& h) { As<TComboBox>(c)->OnChange = h; },
     [](TComponent* c) { As<TComboBox>(c)->SetText("12"); },
     [](QWidget* w) {
         // Typing goes to the editable combo's line edit, which needs the focus first.
         QLineEdit* edit = static_cast<QComboBox*>(w)->lineEdit();
         edit->setFocus();
         QTest::keyClicks(edit, "7");
     }},
    {"mskDelay1", SIGNAL(changed()), [](TComponent* c, const TNotifyEvent& h) { As<TMaskEdit>(c)->OnChange = h; },
     [](TComponent* c) { As<TMaskEdit>(c)->RestoreEditText("0099"); },
     [](QWidget* w) {
         w->setFocus();
         // Home puts the cursor on cell 0, so "1" replaces a cell and counts as an accepted
         // change.
         QTest::keyClick(w, Qt::Key_Home);
         QTest::keyClicks(w, "1");
     }},
    {"grpFormat", SIGNAL(changed()), [](TComponent* c, const TNotifyEvent& h) { As<TRadioGroup>(c)->OnClick = h; },
     [](TComponent* c) { As<TRadioGroup>(c)->SetItemIndex(-1); },
     [](QWidget* w) { QTest::mouseClick(w->findChildren<QRadioButton*>().at(1), Qt::LeftButton); }},
};

class SignalsTest : public testing::TestWithParam<TSignalCase> {
protected:
    void SetUp() override {
        // The component names match the cases, and findChild locates each widget by that name.
        form.CreateComponent<TButton>("btnExit")->SetBounds(8, 8, 75, 25);
        form.CreateComponent<TCheckBox>("chkEnabled1")->SetBounds(8, 40, 24, 17);
        form.CreateComponent<TComboBox>("cbSystem1")->SetBounds(8, 64, 65, 24);
        auto* delay = form.CreateComponent<TMaskEdit>("mskDelay1");
        delay->SetBounds(8, 96, 65, 24);
        delay->SetText("  25");
        auto* format = form.CreateComponent<TRadioGroup>("grpFormat");
        format->SetBounds(8, 128, 121, 57);
        format->SetItems({"Pronto", "Internal"});
        format->SetItemIndex(0);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    }

    TForm form;
};

TEST_P(SignalsTest, TheWidgetSignalsEachEventItsHandlerGets) {
    const TSignalCase& c = GetParam();
    QWidget* widget = form.Widget()->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    QSignalSpy spy(widget, c.signal);
    // The spy is valid only if the widget declares the named signal.
    ASSERT_TRUE(spy.isValid());
    int handled = 0;
    c.setHandler(form.FindComponent(c.name), [&](TObject*) { ++handled; });

    c.setByProgram(form.FindComponent(c.name));
    // A value set by the program must emit nothing. The user's change must reach the handler once
    // and emit the signal once.
    EXPECT_EQ(spy.count(), 0);
    c.changeByUser(widget);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(spy.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, SignalsTest, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<TSignalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovelka
