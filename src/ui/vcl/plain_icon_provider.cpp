/*
 * Picks icons and type names from QFileInfo's root and directory flags and the file name's suffix
 * alone.
 */
#include "ui/vcl/plain_icon_provider.h"

#include <QFileInfo>

namespace tovelka {

QIcon TPlainIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    return icon(info.isDir() ? Folder : File);
}

QString TPlainIconProvider::type(const QFileInfo& info) const {
    if (info.isRoot()) return QStringLiteral("Drive");
    if (info.isDir()) return QStringLiteral("Folder");
    const QString suffix = info.suffix();
    // "notes.txt" gives "txt File", and "Makefile" gives "File".
    return suffix.isEmpty() ? QStringLiteral("File") : suffix + QStringLiteral(" File");
}

}  // namespace tovelka
