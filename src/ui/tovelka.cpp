// The window application: create the main form, run until it is told to end.
#include "ui/Main.h"
#include "ui/clipboard_handover.h"
#include "ui/clipboard_server.h"
#include "ui/vcl/application.h"
#include "ui/window_destroy_watch.h"
#include "ui/window_info.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    using namespace tovelka;
    if (argc == 2 && std::strcmp(argv[1], ClipboardServerOption) == 0) return RunClipboardServer(argc, argv);
    // Before Qt starts: --help and --version work without a display.
    if (const auto text = WindowInfoText({argv + 1, argv + argc})) {
        std::cout << *text << std::flush;
        return std::cout ? 0 : 1;
    }
    // Qt takes "-display NAME" out of argv; a clipboard server needs it later.
    const std::string display = DisplayOfWindow({argv + 1, argv + argc}, std::getenv("DISPLAY"));
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    const TWindowDestroyWatch destroyWatch(frmMain->Widget());
    // The code the window shows as it closes; on X11 it must outlive the
    // window on the clipboard, which the window has copied it to.
    std::string code;
    frmMain->OnDestroy = [formDestroy = frmMain->OnDestroy, &code](TObject* sender) {
        code = frmMain->mmCode->Text();
        if (formDestroy) formDestroy(sender);
    };
    Application->OnEnd = [&code, &display](TObject*) { HandOverClipboard(code, display); };
    Application->Run();
    return Application->ExitCode();
}
