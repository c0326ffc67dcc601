#pragma once

#include "ui/vcl/form.h"
#include "ui/vcl/object.h"

#include <memory>
#include <string>
#include <vector>

class QApplication;
class QEventLoop;

namespace tovelka {

class TQuitSignals;

// The application object: creates the forms, runs the event loop, ends it on
// request, and shows the errors that leave event handlers.
//
//     int main(int argc, char* argv[]) {
//         Application->Initialize(argc, argv);
//         Application->CreateForm(frmMain);
//         Application->Run();
//         return Application->ExitCode();
//     }
class TApplication : public TObject {
public:
    TApplication() = default;
    ~TApplication() override;

    // Starts Qt (unless a QApplication already exists, as in tests) and makes
    // SIGTERM, SIGHUP, SIGINT and the session manager's quit request end the
    // application in order.
    void Initialize(int& argc, char** argv);

    // Creates the form (its constructor builds all its components), stores it
    // in reference, runs its OnCreate and keeps it hidden. The first form
    // created is the main form. The application owns its forms.
    template <class TFormClass>
    void CreateForm(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main form and handles events until termination is requested.
    // Then hides the forms, runs their OnDestroy, destroys them, raises OnEnd
    // and shuts Qt down again if Initialize started it.
    void Run();

    // Requests the end of the event loop; it ends once the event being
    // handled is done. Closing the main form does the same.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Ends the application because the session or the process is ending:
    // Terminate, and close open dialogs and menus so that the loop gets there.
    // From then on nobody may be there to answer a box: errors go to
    // standard error instead, and make the exit status 1.
    void EndSession();
    bool EndingSession() const { return endingSession_; }

    // The process's exit status once Run has returned: 0, or 1 when an error
    // was reported on standard error while the session ended.
    int ExitCode() const { return exitCode_; }

    // The default error display for the exception being handled (call it
    // inside a catch): a modal error box titled with Title, showing the
    // message with a "." appended by MessageForDisplay. The application goes on.
    // While the session ends, the message goes to standard error instead.
    void HandleException(TObject* sender) noexcept;
    void ShowException(const std::string& message) noexcept;

    // The executable's file name without folder and extension, every
    // character after the first in lower case.
    std::string Title() const;

    TForm* MainForm() const { return mainForm_; }

    // Raised by Run once the forms are destroyed and before Qt shuts down, on
    // every way the application ends: the last moment to hand something over
    // to other programs.
    TNotifyEvent OnEnd;

    // Hides each form, runs its OnDestroy and destroys it, last created first.
    // Run does this; tests that never run the loop call it themselves.
    void DestroyForms();

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::unique_ptr<QApplication> ownedQApplication_;
    std::unique_ptr<TQuitSignals> quitSignals_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    QEventLoop* mainLoop_ = nullptr;
    bool terminated_ = false;
    bool endingSession_ = false;
    int exitCode_ = 0;
};

extern TApplication* const Application;

}  // namespace tovelka
