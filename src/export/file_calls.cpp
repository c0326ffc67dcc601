/*
 * Each member passes its arguments straight to its POSIX call and returns that call's result,
 * leaving errno as the call sets it. PosixFileCalls hands out one shared instance that makes the
 * real calls.
 */
#include "export/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace tovelka {

int TFileCalls::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t TFileCalls::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
ssize_t TFileCalls::PWrite(int fd, const void* data, std::size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}
ssize_t TFileCalls::PRead(int fd, void* data, std::size_t size, off_t offset) {
    return ::pread(fd, data, size, offset);
}
int TFileCalls::Close(int fd) {
    return ::close(fd);
}
int TFileCalls::Dup(int fd) {
    // fcntl with F_DUPFD_CLOEXEC is used instead of dup so the copy is close-on-exec at once; 0
    // asks for the lowest free number.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}
int TFileCalls::Fstat(int fd, struct stat* info) {
    return ::fstat(fd, info);
}
int TFileCalls::Fsync(int fd) {
    return ::fsync(fd);
}
int TFileCalls::Ftruncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}
int TFileCalls::Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    return ::linkat(fromFolder, from, toFolder, to, flags);
}
int TFileCalls::Rename(const char* from, const char* to) {
    return std::rename(from, to);
}
int TFileCalls::Unlink(const char* path) {
    return ::unlink(path);
}

TFileCalls& PosixFileCalls() {
    // A function-local static is built on first use, and C++11 makes that initialisation
    // thread-safe.
    static TFileCalls calls;
    return calls;
}

}  // namespace tovelka
