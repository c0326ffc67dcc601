/*
 * Runs the application's loop with a two-button form and checks how a handler's error becomes a
 * message box, what ends a run, how the title is made and where the focus goes when the form is
 * shown. Each test records its steps in the shared events vector, which SetUp clears and the
 * form's OnDestroy appends to. Actions are queued with Later, so they run inside Run. TearDown
 * destroys any forms a test left, so the next test starts without a main form. The boxes shown are
 * read back through a test::TBoxAnswerer.
 */
#include "codegen/errors.h"
#include "modal_watcher.h"
#include "ui/vcl/application.h"
#include "ui/vcl/application_title.h"
#include "ui/vcl/button.h"
#include "ui/vcl/form.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tovelka {
namespace {

// What happened, in order, across a run of the application.
std::vector<std::string> events;

// A form with two buttons whose handlers the tests set.
class TTestForm : public TForm {
public:
    TTestForm() {
        btnFirst = CreateComponent<TButton>("btnFirst");
        btnFirst->SetBounds(8, 8, 75, 25);
        btnSecond = CreateComponent<TButton>("btnSecond");
        btnSecond->SetBounds(8, 40, 75, 25);
        // Also records whether the form was still shown when it was destroyed, so an expected
        // plain "destroy" means the window had been hidden first.
        OnDestroy = [this](TObject* Sender) {
            EXPECT_EQ(Sender, this);
            events.push_back(Visible() ? "destroy while shown" : "destroy");
        };
    }
    TButton* btnFirst;
    TButton* btnSecond;
};

// A zero-delay timer runs the step from the event loop once control returns there. Called before
// Run, the step therefore runs after the loop has started.
void Later(std::function<void()> step) {
    QTimer::singleShot(0, qApp, std::move(step));
}

class ApplicationTest : public testing::Test {
protected:
    void SetUp() override { events.clear(); }
    void TearDown() override { Application->DestroyForms(); }
};

TEST_F(ApplicationTest, ErrorFromAHandlerShowsTheBoxAndTheLoopGoesOn) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    form->btnFirst->OnClick = [](TObject*) {
        events.push_back("first");
        // The exception leaves the handler, but the run goes on: the box is shown and the next
        // click is still handled.
        throw EConvertError("'abc' is not a valid integer value");
    };
    form->btnSecond->OnClick = [](TObject*) {
        events.push_back("second");
        Application->Terminate();
    };
    // The second click is posted only once the box has been answered, so it
    // is handled by the main loop again.
    Later([form] {
        form->btnFirst->Widget()->click();
        Later([form] { form->btnSecond->Widget()->click(); });
    });
    test::TBoxAnswerer answerer;
    Application->Run();

    // The form is destroyed after the Terminate from the second click, which came after the box
    // for the first click.
    EXPECT_EQ(events, (std::vector<std::string>{"first", "second", "destroy"}));
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    const test::TSeenBox& box = answerer.Boxes()[0];
    // The box takes the application's title, the message gains a full stop, and the plain-text
    // format keeps markup from being read as rich text.
    EXPECT_EQ(box.title.toStdString(), Application->Title());
    EXPECT_EQ(box.text, "'abc' is not a valid integer value.");
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(box.format, Qt::PlainText);
    // Once the run has ended, no main form is left.
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, BoxTextFollowsTheFullStopRule) {
    // Worked examples: "a/" ends in a slash, which sorts above the period, so it gets one. "!"
    // sorts below the period and gets none. "<b>not bold</b>" ends in '>' and is handled like any
    // other text.
    const std::pair<const char*, const char*> cases[] = {
        {"Unable to write to /x/TOVELKA.INI", "Unable to write to /x/TOVELKA.INI."},
        {"Disk full", "Disk full."},
        {"Ends with a stop.", "Ends with a stop."},
        {"Ends with a bang!", "Ends with a bang!"},
        {"a/", "a/."},
        {"", ""},
        {"<b>not bold</b>", "<b>not bold</b>."},
    };
    test::TBoxAnswerer answerer;
    for (const auto& [message, shown] : cases) {
        try {
            // Thrown and caught here so that HandleException(nullptr) runs inside a catch block;
            // the message can only come from the exception being handled.
            throw std::runtime_error(message);
        } catch (...) {
            Application->HandleException(nullptr);
        }
    }
    ASSERT_EQ(answerer.Boxes().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(answerer.Boxes()[i].text.toStdString(), cases[i].second);
}

TEST_F(ApplicationTest, TitleIsTheExecutableNameWithTheRestInLowerCase) {
    // In this program the title comes from its own executable, ui_tests.
    EXPECT_EQ(Application->Title(), "ui_tests");
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tool/TOVELKA.EXE", "Tovelka"},
        {"/usr/bin/tovelka", "tovelka"},
        {"tovelka-gen", "tovelka-gen"},
        {"/a/b/My.Tool.bin", "My.tool"},
        {"/a/b/ABC", "Abc"},
    };
    // Worked example: the last extension is dropped, the first character is kept as it is and the
    // rest is lowered, so "/a/b/My.Tool.bin" gives "My.Tool" and then "My.tool". "tovelka" keeps
    // its lower-case t.
    for (const auto& [path, title] : cases) EXPECT_EQ(ApplicationTitleFromPath(path), title) << path;
}

TEST_F(ApplicationTest, ClosingTheWindowEndsTheRunLikeTerminate) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    QPointer<QScrollArea> window = form->Widget();
    Later([window] {
        // close() does not hide the window at once here, as the expected "still shown after close"
        // records; the run then ends and destroys the form.
        window->close();
        events.push_back(window->isVisible() ? "still shown after close" : "hidden by close");
    });
    Application->Run();
    EXPECT_EQ(events, (std::vector<std::string>{"still shown after close", "destroy"}));
    // A QPointer turns null once its widget is deleted, so this shows that the window went with
    // the form.
    EXPECT_TRUE(window.isNull());
}

TEST_F(ApplicationTest, TerminateTakesEffectOnceTheHandlerHasReturned) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    form->btnFirst->OnClick = [](TObject*) {
        Application->Terminate();
        // Terminated reports the request at once, but the loop stops only once control comes back
        // to it.
        EXPECT_TRUE(Application->Terminated());
        // A box opened after the request still waits for its answer.
        Application->ShowException("after terminate");
        events.push_back("handler returns");
    };
    Later([form] { form->btnFirst->Widget()->click(); });
    test::TBoxAnswerer answerer;
    Application->Run();
    EXPECT_EQ(events, (std::vector<std::string>{"handler returns", "destroy"}));
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text, "after terminate.");
}

TEST_F(ApplicationTest, ShowsTheMainFormWithTheFocusOnTheFirstControlInTabOrder) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    // These tab orders put btnSecond first, so "focus on first" below means btnSecond.
    form->btnFirst->SetTabOrder(1);
    form->btnSecond->SetTabOrder(0);
    EXPECT_FALSE(form->Visible());
    // A 100 ms delay, rather than zero, lets the window be shown and take the focus before either
    // is checked.
    QTimer::singleShot(100, qApp, [form] {
        events.push_back(form->Visible() ? "shown" : "hidden");
        events.push_back(QApplication::focusWidget() == form->btnSecond->Widget() ? "focus on first"
                                                                                  : "focus elsewhere");
        Application->Terminate();
    });
    Application->Run();
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "focus on first", "destroy"}));
}

// Throws from both OnCreate and OnDestroy. Its OnDestroy replaces TTestForm's, so it records
// "destroy" whether or not the form is shown.
class TFailingForm : public TTestForm {
public:
    TFailingForm() {
        OnCreate = [](TObject*) {
            events.push_back("create");
            throw std::runtime_error("Create failed");
        };
        OnDestroy = [](TObject*) {
            events.push_back("destroy");
            throw std::runtime_error("Unable to write to x");
        };
    }
};

TEST_F(ApplicationTest, ErrorsInCreateAndDestroyShowTheBoxAndTheRunGoesOn) {
    test::TBoxAnswerer answerer;
    TFailingForm* form = nullptr;
    Application->CreateForm(form);
    // The form still becomes the main form although its OnCreate threw.
    ASSERT_EQ(Application->MainForm(), form);
    QPointer<QScrollArea> window = form->Widget();
    Later([] { Application->Terminate(); });
    Application->Run();
    EXPECT_EQ(events, (std::vector<std::string>{"create", "destroy"}));
    ASSERT_EQ(answerer.Boxes().size(), 2u);
    EXPECT_EQ(answerer.Boxes()[0].text, "Create failed.");
    // Both errors reach boxes in the order they happened, and the window is still deleted.
    EXPECT_EQ(answerer.Boxes()[1].text, "Unable to write to x.");
    EXPECT_TRUE(window.isNull());
}

TEST_F(ApplicationTest, EndingTheSessionClosesAnOpenBoxAndEndsTheRun) {
    TTestForm* form = nullptr;
    Application->CreateForm(form);
    form->btnFirst->OnClick = [](TObject*) {
        Application->ShowException("left open");
        events.push_back("box closed");
    };
    Later([form] { form->btnFirst->Widget()->click(); });
    // The watcher ends the session when the box opens. The box then closes, ShowException returns
    // and the handler finishes before the form is destroyed.
    test::TModalWatcher watcher([](QWidget*) { Application->EndSession(); });
    Application->Run();
    EXPECT_EQ(watcher.Seen(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"box closed", "destroy"}));
}

}  // namespace
}  // namespace tovelka
