// The two programs startup_bench times, in one executable so that both load
// the same libraries: "form" starts the real window exactly as tovelka does;
// "label" shows a plain Qt window of the same size with one line of text in a
// layout, so its font is set up before the window is mapped, as the form's is.
// Both run until they are told to end (startup_bench sends SIGTERM).
#include "ui/Main.h"
#include "ui/vcl/application.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    using namespace tovelka;
    if (argc != 2 || (std::strcmp(argv[1], "form") != 0 && std::strcmp(argv[1], "label") != 0)) {
        std::fprintf(stderr, "usage: startup_probe form|label\n");
        return 2;
    }
    if (std::strcmp(argv[1], "label") == 0) {
        QApplication application(argc, argv);
        QWidget window;
        window.resize(664, 671);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Learned code generator RC5 IrDA device on parallel port")));
        window.show();
        return QApplication::exec();
    }
    Application->Initialize(argc, argv);
    Application->CreateForm(frmMain);
    Application->Run();
    return 0;
}
