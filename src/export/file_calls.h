#pragma once

#include <sys/types.h>

#include <cstddef>

namespace tovelka {

// The three system calls a code file is written with. Each behaves like its
// POSIX namesake: -1 (or a short count) with errno set on failure. Tests put
// their own in place to make a write or the close fail where no real file can.
class TFileCalls {
public:
    virtual ~TFileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode) = 0;
    virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
    virtual int Close(int fd) = 0;
};

// open(2), write(2) and close(2) themselves.
TFileCalls& PosixFileCalls();

}  // namespace tovelka
