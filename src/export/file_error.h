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
    // For a refusal of this program's own, which the errno alone does not
    // explain: the reason in words, in place of the errno's.
    EFileError(int errnoValue, const std::string& what, const std::string& reason);

    int Errno;
    // Why, for people: the errno's text ("No space left on device"), or the
    // reason given.
    std::string Reason;
};

}  // namespace tovelka
