#include "ui/vcl/error_box.h"

#include "ui/vcl/qt_text.h"

#include <QMessageBox>

namespace tovelka {

void ShowErrorBox(const std::string& title, const std::string& text, QWidget* parent) {
    QMessageBox box(QMessageBox::Critical, ToQString(title), ToQString(text), QMessageBox::Ok, parent);
    // A message quotes what the user typed, which may look like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace tovelka
