#include "ui/vcl/save_dialog.h"

#include "ui/vcl/form.h"
#include "ui/vcl/plain_icon_provider.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScrollArea>

namespace tovelka {

TSaveDialog::TSaveDialog(TForm& owner, std::string name) : TComponent(owner, std::move(name)) {}

bool TSaveDialog::Execute() {
    const std::optional<std::string> path = pathProvider_ ? pathProvider_(fileName_) : AskForPath();
    if (!path || path->empty()) return false;
    fileName_ = *path;
    return true;
}

std::optional<std::string> TSaveDialog::AskForPath() const {
    // Qt's own dialog, as getSaveFileName builds it, but with icons and types
    // that never open a file: the UI thread must not wait on one (a FIFO
    // without a writer, /proc/kmsg). The icon provider goes in before the
    // dialog looks at any path, so the last path is given only afterwards.
    TPlainIconProvider icons;
    QFileDialog dialog(Owner().Widget());
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite |
                      QFileDialog::DontUseCustomDirectoryIcons);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!fileName_.empty()) {
        // A folder opens as itself; a file (there or not) opens its folder with its name chosen.
        const QFileInfo last(QFile::decodeName(QByteArray::fromStdString(fileName_)));
        if (last.isDir()) {
            dialog.setDirectory(last.absoluteFilePath());
        } else {
            dialog.setDirectory(last.absolutePath());
            dialog.selectFile(last.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList paths = dialog.selectedFiles();
    if (paths.isEmpty() || paths.front().isEmpty()) return std::nullopt;
    return QFile::encodeName(paths.front()).toStdString();
}

}  // namespace tovelka
