#pragma once

#include <QString>

#include <string>

namespace tovelka {

// The program's texts are std::string in UTF-8, the system's character set.
inline QString ToQString(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string ToStdString(const QString& text) {
    return text.toStdString();
}

}  // namespace tovelka
