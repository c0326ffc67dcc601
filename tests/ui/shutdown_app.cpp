// A small application for the shut-down test: it says when its loop runs and
// when its form's destroy handler runs. With --box it waits in an error box;
// with --nohup it starts with SIGHUP ignored, as `nohup` starts a program;
// with --failing-destroy its destroy handler fails as a save that cannot write.
#include "ui/vcl/application.h"
#include "ui/vcl/button.h"
#include "ui/vcl/form.h"

#include <QTimer>

#include <csignal>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace {

bool waitInBox = false;
bool failInDestroy = false;

class TShutdownForm : public tovelka::TForm {
public:
    TShutdownForm() {
        auto* button = CreateComponent<tovelka::TButton>("btnExit");
        button->SetBounds(8, 8, 75, 25);
        button->OnClick = [](tovelka::TObject*) { tovelka::Application->Terminate(); };
        OnCreate = [](tovelka::TObject*) {
            QTimer::singleShot(0, [] {
                std::cout << "running" << std::endl;
                if (waitInBox) tovelka::Application->ShowException("waiting");
            });
        };
        OnDestroy = [](tovelka::TObject*) {
            std::cout << "destroyed" << std::endl;
            if (failInDestroy) throw std::runtime_error("Unable to write to /nowhere/TOVELKA.INI");
        };
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    waitInBox = argc > 1 && std::strcmp(argv[1], "--box") == 0;
    failInDestroy = argc > 1 && std::strcmp(argv[1], "--failing-destroy") == 0;
    if (argc > 1 && std::strcmp(argv[1], "--nohup") == 0) std::signal(SIGHUP, SIG_IGN);
    tovelka::Application->Initialize(argc, argv);
    TShutdownForm* form = nullptr;
    tovelka::Application->CreateForm(form);
    tovelka::Application->Run();
    std::cout << "exiting" << std::endl;
    return tovelka::Application->ExitCode();
}
