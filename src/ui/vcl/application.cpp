#include "ui/vcl/application.h"

#include "text/display_message.h"
#include "ui/vcl/application_title.h"
#include "ui/vcl/dispatch.h"
#include "ui/vcl/error_box.h"
#include "ui/vcl/qt_text.h"
#include "ui/vcl/quit_signals.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QScrollArea>
#include <QSessionManager>

#include <exception>
#include <iostream>

namespace tovelka {

namespace {

TApplication applicationInstance;

std::string MessageOf(std::exception_ptr error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown exception";
    }
}

}  // namespace

TApplication* const Application = &applicationInstance;

TApplication::~TApplication() {
    // Only reached when Run never ran to its end: the process is ending, and
    // without Qt there is nothing left to tear down in order.
    if (!QCoreApplication::instance()) {
        for (auto& form : forms_) (void)form.release();
    }
    (void)ownedQApplication_.release();
}

void TApplication::Initialize(int& argc, char** argv) {
    if (!QCoreApplication::instance()) ownedQApplication_ = std::make_unique<QApplication>(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!quitSignals_) {
        quitSignals_ = std::make_unique<TQuitSignals>([this] { EndSession(); });
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [this](QSessionManager&) { EndSession(); });
    }
}

void TApplication::Run() {
    if (mainForm_) {
        mainForm_->Show();
        if (!terminated_) {
            QEventLoop loop;
            mainLoop_ = &loop;
            loop.exec();
            mainLoop_ = nullptr;
        }
    }
    DestroyForms();
    Dispatch(OnEnd, this);
    quitSignals_.reset();
    ownedQApplication_.reset();
}

void TApplication::Terminate() {
    terminated_ = true;
    // Only the main loop: a dialog the running handler opens afterwards still
    // works, and the loop ends when the handler has returned.
    if (mainLoop_) mainLoop_->exit();
}

void TApplication::EndSession() {
    endingSession_ = true;
    Terminate();
    // Each open menu or dialog runs a loop of its own inside the main loop.
    for (int open = 0; open < 32; ++open) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) break;
        dialog->reject();
    }
}

void TApplication::HandleException(TObject*) noexcept {
    try {
        ShowException(MessageOf(std::current_exception()));
    } catch (...) {}
}

void TApplication::ShowException(const std::string& message) noexcept {
    try {
        if (endingSession_) {
            // A logout or kill waits for nobody: say it where a log keeps it.
            exitCode_ = 1;
            const std::string name = ToStdString(QCoreApplication::applicationFilePath());
            std::cerr << name.substr(name.rfind('/') + 1) << ": " << MessageForDisplay(message) << std::endl;
            return;
        }
        QWidget* parent = (mainForm_ && mainForm_->Visible()) ? mainForm_->Widget() : nullptr;
        ShowErrorBox(Title(), MessageForDisplay(message), parent);
    } catch (...) {}
}

std::string TApplication::Title() const {
    if (!QCoreApplication::instance()) return {};
    return ApplicationTitleFromPath(ToStdString(QCoreApplication::applicationFilePath()));
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.back()->DoDestroy();
        if (mainForm_ == forms_.back().get()) mainForm_ = nullptr;
        forms_.pop_back();
    }
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    if (forms_.empty()) {
        terminated_ = endingSession_ = false;
        exitCode_ = 0;
    }
    TForm* adopted = form.get();
    forms_.push_back(std::move(form));
    adopted->DoCreate();
    if (!mainForm_) mainForm_ = adopted;
}

}  // namespace tovelka
