#include "export/unbuffered_file.h"

#include "export/in_out_error.h"

#include <fcntl.h>

#include <cerrno>
#include <optional>

namespace tovelka {
namespace {

constexpr int DiskFull = 101;

// A signal arriving during a slow device write is no failure of the file.
int OpenRetrying(TFileCalls& calls, const std::string& path) {
    int fd;
    do {
        fd = calls.Open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::optional<EInOutError> WriteOneByte(TFileCalls& calls, int fd, char byte) {
    ssize_t written;
    do {
        written = calls.Write(fd, &byte, 1);
    } while (written < 0 && errno == EINTR);
    if (written < 0) return InOutErrorFromErrno(errno);
    if (written == 0) return EInOutError(DiskFull);
    return std::nullopt;
}

}  // namespace

void WriteFileByteByByte(std::string_view bytes, const std::string& path, TFileCalls& calls) {
    const int fd = OpenRetrying(calls, path);
    if (fd < 0) throw InOutErrorFromErrno(errno);

    std::optional<EInOutError> writeError;
    for (const char byte : bytes) {
        writeError = WriteOneByte(calls, fd, byte);
        if (writeError) break;
    }

    // Never retried: on Linux the descriptor is gone even when close fails.
    if (calls.Close(fd) != 0) throw InOutErrorFromErrno(errno);
    if (writeError) throw *writeError;
}

}  // namespace tovelka
