#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace tovelka {

// The system calls a file is written with. Each behaves like its POSIX
// namesake: -1 (or a short count) with errno set on failure. The base class
// makes the real calls; tests override single calls to make them fail where
// no real file can, or to see what the state of a file is between two calls.
class TFileCalls {
public:
    virtual ~TFileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual ssize_t PWrite(int fd, const void* data, std::size_t size, off_t offset);
    virtual ssize_t PRead(int fd, void* data, std::size_t size, off_t offset);
    virtual int Close(int fd);
    // A new descriptor for what fd is open on, closed on exec (F_DUPFD_CLOEXEC).
    virtual int Dup(int fd);
    virtual int Fstat(int fd, struct stat* info);
    virtual int Fsync(int fd);
    virtual int Ftruncate(int fd, off_t length);
    virtual int Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

// The real system calls.
TFileCalls& PosixFileCalls();

}  // namespace tovelka
