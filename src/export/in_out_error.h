#pragma once

#include <stdexcept>

namespace tovelka {

// A failed file operation. ErrorCode follows the classic DOS/Windows codes
// (2 file not found, 3 invalid filename, 4 too many open files, 5 access
// denied, 101 disk full, ...); the message is chosen by the code.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int errorCode);

    int ErrorCode;
};

// "File not found", "Invalid filename", ..., or "I/O error <code>".
std::string InOutErrorMessage(int errorCode);

}  // namespace tovelka
