#include "ui/vcl/save_dialog.h"

#include "ui/vcl/form.h"

#include <QFile>
#include <QFileDialog>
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
    const QString path = QFileDialog::getSaveFileName(
        Owner().Widget(), QString(), QFile::decodeName(QByteArray::fromStdString(fileName_)), QString(), nullptr,
        QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return QFile::encodeName(path).toStdString();
}

}  // namespace tovelka
