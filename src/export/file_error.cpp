/*
 * The message reads "what: reason", where reason is the errno's strerror text unless given; Errno
 * and Reason keep both parts.
 */
#include "export/file_error.h"

#include <cstring>

namespace tovelka {

EFileError::EFileError(int errnoValue, const std::string& what)
    : EFileError(errnoValue, what, std::strerror(errnoValue)) {}

EFileError::EFileError(int errnoValue, const std::string& what, const std::string& reason)
    : std::runtime_error(what + ": " + reason), Errno(errnoValue), Reason(reason) {}

}  // namespace tovelka
