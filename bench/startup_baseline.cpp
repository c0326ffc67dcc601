// The least a Qt Widgets window with text costs until it is mapped: one
// label, its font measured before show() (so fontconfig and FreeType are set
// up before the window appears, as the real window's are), in a window of the
// real window's size. Links Qt Widgets and nothing else; startup_bench times
// it against the real tovelka executable. Runs until it is told to end.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Learned code generator RC5 IrDA device on parallel port"));
    label.setWindowTitle(label.text());
    label.resize(664, 671);
    // Measuring the text loads the font before the window is shown.
    if (QFontMetrics(label.font()).horizontalAdvance(label.text()) <= 0) return 1;
    label.show();
    return QApplication::exec();
}
