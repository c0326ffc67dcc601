/*
 * Turns errno values and failed file steps into EInOutError with classic codes. ClassicErrorFor
 * picks the code and message, and the two public builders then fill Reason, either from strerror
 * or from the file error's own reason. An errno with no classic meaning falls back to the errno
 * itself, with a numbered message.
 */
#include "export/in_out_error.h"

#include "export/file_error.h"

#include <cerrno>
#include <cstring>

namespace tovelka {
namespace {

std::string GenericMessage(int errorCode) {
    return "I/O error " + std::to_string(errorCode);
}

EInOutError ClassicErrorFor(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG: return EInOutError(3);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return EInOutError(5);
        case EMFILE:
        case ENFILE: return EInOutError(4);
        case ENOSPC:
        case EDQUOT: return EInOutError(101);
        // An unlisted errno such as EIO (5) keeps its number but gets the message "I/O error 5"
        // here, since the one-argument constructor would call it "File access denied".
        default: return EInOutError(errnoValue, GenericMessage(errnoValue));
    }
}

}  // namespace

EInOutError::EInOutError(int errorCode) : EInOutError(errorCode, InOutErrorMessage(errorCode)) {}

EInOutError::EInOutError(int errorCode, const std::string& message)
    : std::runtime_error(message), ErrorCode(errorCode) {}

std::string InOutErrorMessage(int errorCode) {
    switch (errorCode) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "File access denied";
        case 100: return "Read beyond end of file";
        case 101: return "Disk full";
        case 106: return "Invalid numeric input";
        default: return GenericMessage(errorCode);
    }
}

EInOutError InOutErrorFromErrno(int errnoValue) {
    EInOutError error = ClassicErrorFor(errnoValue);
    error.Reason = std::strerror(errnoValue);
    return error;
}

EInOutError InOutErrorFromFileError(const EFileError& fileError) {
    EInOutError error = ClassicErrorFor(fileError.Errno);
    error.Reason = fileError.Reason;
    return error;
}

}  // namespace tovelka
