#include "export/unbuffered_file.h"

#include "export/in_out_error.h"

#include <cerrno>
#include <optional>
#include <utility>

namespace tovelka {
namespace {

constexpr int DiskFull = 101;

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

TUnbufferedFile::~TUnbufferedFile() {
    if (fd_ >= 0) calls_.Close(fd_);
}

void TUnbufferedFile::Write(std::string_view bytes) {
    for (const char byte : bytes) {
        if (std::optional<EInOutError> writeError = WriteOneByte(calls_, fd_, byte)) {
            Close();
            throw *writeError;
        }
    }
}

void TUnbufferedFile::Close() {
    // Never retried: on Linux the descriptor is gone even when close fails.
    if (calls_.Close(std::exchange(fd_, -1)) != 0) throw InOutErrorFromErrno(errno);
}

}  // namespace tovelka
