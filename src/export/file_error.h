#pragma once

#include <stdexcept>
#include <string>

namespace tovelka {

// A failed system call while a file was written: what was being done and the
// errno it failed with ("rename <path>: No space left on device"). Callers
// map Errno onto their own messages.
class EFileError : public std::runtime_error {
public:
    EFileError(int errnoValue, const std::string& what);

    int Errno;
};

}  // namespace tovelka
