// Application->OnEnd: the one place every way of ending passes, after the
// forms are gone and while Qt still runs.
#include "ui/vcl/application.h"
#include "ui/vcl/form.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka {
namespace {

// Global, because the handlers below have no captures and can reach it only this way; each pass of
// the loop clears it before its run.
std::vector<std::string> steps;

class TEndForm : public TForm {
public:
    TEndForm() {
        OnDestroy = [](TObject*) { steps.push_back("destroy"); };
    }
};

class ApplicationEndTest : public testing::Test {
protected:
    void SetUp() override {
        steps.clear();
        // Records whether the Qt application object still exists when the handler runs, so the
        // expected "end" also shows that Qt was still running.
        Application->OnEnd = [](TObject* sender) {
            EXPECT_EQ(sender, Application);
            steps.push_back(QCoreApplication::instance() ? "end" : "end without Qt");
        };
    }
    void TearDown() override {
        // Cleared so that no later run calls this handler.
        Application->OnEnd = nullptr;
        Application->DestroyForms();
    }
};

TEST_F(ApplicationEndTest, OnEndFollowsTheFormsDestructionOnEveryWayOut) {
    struct Way {
        const char* name;
        // A plain function pointer, so each way below must be a lambda without captures.
        void (*end)(TForm& form);
    };
    const Way ways[] = {
        {"Terminate", [](TForm&) { Application->Terminate(); }},
        {"close", [](TForm& form) { form.Close(); }},
        {"EndSession", [](TForm&) { Application->EndSession(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        steps.clear();
        TEndForm* form = nullptr;
        Application->CreateForm(form);
        // Posted with zero delay, so the ending starts from inside Run's loop, as a user's action
        // would.
        QTimer::singleShot(0, qApp, [form, &way] { way.end(*form); });
        Application->Run();
        // On every way, destruction must come before the end event.
        EXPECT_EQ(steps, (std::vector<std::string>{"destroy", "end"}));
    }
}

}  // namespace
}  // namespace tovelka
