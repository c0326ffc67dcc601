#include "export/file_error.h"

#include <cstring>

namespace tovelka {

EFileError::EFileError(int errnoValue, const std::string& what)
    : std::runtime_error(what + ": " + std::strerror(errnoValue)), Errno(errnoValue) {}

}  // namespace tovelka
