#include "export/unbuffered_file.h"

#include "export/in_out_error.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <optional>
#include <utility>

namespace tovelka {
namespace {

// A descriptor shared with the caller (a shell's standard output) may be set
// not to wait; waiting here keeps its flags as the caller left them.
void WaitUntilWritable(int fd) {
    pollfd writable{fd, POLLOUT, 0};
    while (::poll(&writable, 1, -1) < 0 && errno == EINTR) {}
}

// All of bytes, at most perWrite of them in one call.
std::optional<EInOutError> WriteAll(TFileCalls& calls, int fd, std::string_view bytes, std::size_t perWrite) {
    while (!bytes.empty()) {
        const ssize_t written = calls.Write(fd, bytes.data(), std::min(bytes.size(), perWrite));
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            WaitUntilWritable(fd);
            continue;
        }
        if (written < 0) return InOutErrorFromErrno(errno);
        if (written == 0) return InOutErrorFromErrno(ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

}  // namespace

TUnbufferedFile::~TUnbufferedFile() {
    if (fd_ >= 0) calls_.Close(fd_);
}

void TUnbufferedFile::Write(std::string_view bytes) {
    const std::size_t perWrite =
        writes_ == TStreamWrites::OneBytePerWrite ? 1 : std::numeric_limits<std::size_t>::max();
    if (std::optional<EInOutError> writeError = WriteAll(calls_, fd_, bytes, perWrite)) {
        Close();
        throw *writeError;
    }
}

void TUnbufferedFile::Close() {
    // Never retried: on Linux the descriptor is gone even when close fails.
    if (calls_.Close(std::exchange(fd_, -1)) != 0) throw InOutErrorFromErrno(errno);
}

}  // namespace tovelka
