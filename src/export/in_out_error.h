#pragma once

#include <stdexcept>
#include <string>

namespace tovelka {

class EFileError;

// A failed file operation. ErrorCode follows the classic DOS/Windows codes
// (2 file not found, 3 invalid filename, 4 too many open files, 5 access
// denied, 101 disk full, ...); the message is chosen by the code.
class EInOutError : public std::runtime_error {
public:
    explicit EInOutError(int errorCode);

    // For an operating-system error that has no code of its own: its number
    // would otherwise collide with the classic codes (EIO is 5, yet it is no
    // "File access denied"), so the message is given with it.
    EInOutError(int errorCode, const std::string& message);

    int ErrorCode;
    // Why, in words ("No such file or directory", or the rule that refused a
    // link), for callers that show more than the classic message; empty when
    // the error came from no failed file operation.
    std::string Reason;
};

// "File not found", "Invalid filename", ..., or "I/O error <code>".
std::string InOutErrorMessage(int errorCode);

// The error that a failed open, write or close reports for errno:
// ENOENT, ENOTDIR, ENAMETOOLONG -> 3; EACCES, EPERM, EROFS, EISDIR, ETXTBSY -> 5;
// EMFILE, ENFILE -> 4; ENOSPC, EDQUOT -> 101; anything else keeps the errno
// value as its code, with the message "I/O error <errno>".
EInOutError InOutErrorFromErrno(int errnoValue);

// The same for a failed step of writing a file, keeping its reason.
EInOutError InOutErrorFromFileError(const EFileError& error);

}  // namespace tovelka
