// The window application: create the main form, run until it is told to end.
#include "ui/Main.h"
#include "ui/vcl/application.h"

int main(int argc, char* argv[]) {
    using namespace tovelka;
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    Application->Run();
    return 0;
}
