#pragma once

#include "export/file_calls.h"

#include <utility>

namespace tovelka {

// An open file descriptor, closed through its TFileCalls when dropped (the
// result of that close is ignored: call Close() where it matters).
class TFileDescriptor {
public:
    TFileDescriptor() = default;
    TFileDescriptor(TFileCalls& calls, int fd) : calls_(&calls), fd_(fd) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : calls_(other.calls_), fd_(std::exchange(other.fd_, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
        std::swap(calls_, other.calls_);
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~TFileDescriptor() {
        if (fd_ >= 0) calls_->Close(fd_);
    }

    bool Valid() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // 0, or -1 with errno. Never retried: on Linux the descriptor is gone
    // even when close fails, and a failure reports a late write error.
    int Close() { return calls_->Close(std::exchange(fd_, -1)); }
    // Hands the descriptor over; it is no longer closed here.
    int Release() { return std::exchange(fd_, -1); }

private:
    TFileCalls* calls_ = nullptr;
    int fd_ = -1;
};

}  // namespace tovelka
