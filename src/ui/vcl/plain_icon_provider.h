#pragma once

#include <QFileIconProvider>

namespace tovelka {

// Icons and type names for a file dialog from what stat(2) tells alone: a
// folder, a drive (the root) or a file. Qt's own provider reads a file's
// first bytes to find its MIME type, which blocks on a FIFO without a writer
// and on files such as /proc/kmsg; the dialog asks on the UI thread too.
class TPlainIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

}  // namespace tovelka
