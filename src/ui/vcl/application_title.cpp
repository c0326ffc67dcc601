/*
 * Turns an executable path into a title; completeBaseName keeps "a.b" of "x/a.b.c", dropping only
 * the last suffix.
 */
#include "ui/vcl/application_title.h"

#include "ui/vcl/qt_text.h"

#include <QFileInfo>

namespace tovelka {

std::string ApplicationTitleFromPath(const std::string& executablePath) {
    const QString name = QFileInfo(ToQString(executablePath)).completeBaseName();
    return ToStdString(name.left(1) + name.mid(1).toLower());
}

}  // namespace tovelka
