// The window application: create the main form, run until it is told to end.
#include "ui/Main.h"
#include "ui/vcl/application.h"
#include "ui/window_info.h"

#include <iostream>

int main(int argc, char* argv[]) {
    using namespace tovelka;
    // Before Qt starts: --help and --version work without a display.
    if (const auto text = WindowInfoText({argv + 1, argv + argc})) {
        std::cout << *text << std::flush;
        return std::cout ? 0 : 1;
    }
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    Application->Run();
    return 0;
}
