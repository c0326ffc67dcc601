#pragma once

#include "export/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovelka::test_files {

// The real system calls, numbered in the order they are made ("steps"), with
// ways to make one of them fail, to refuse new files in a folder, and to look
// at the disk before each step.
class TScriptedFileCalls : public TFileCalls {
public:
    // The step that fails with FailErrno. A failing close really closes first,
    // as close does on Linux.
    std::optional<int> FailStep;
    int FailErrno = EIO;
    // Every open that would make a new file (O_CREAT or O_TMPFILE) fails with
    // this errno: a full disk, a folder without write permission, ...
    int NewFileErrno = 0;
    // Only the opens of a file without a name fail with this errno.
    int TmpFileErrno = 0;
    // Opens for reading and writing fail with this errno: a file that may
    // only be written.
    int ReadWriteErrno = 0;
    // Called with the call's name before each step.
    std::function<void(const std::string&)> BeforeStep;

    int Steps = 0;
    bool Failed = false;
    std::vector<std::string> Log;
    std::vector<std::size_t> WriteSizes;

    int Open(const char* path, int flags, mode_t mode) override {
        if (Fails("open")) return -1;
        const bool anonymous = (flags & O_TMPFILE) == O_TMPFILE;
        if (anonymous && TmpFileErrno != 0) return Refuse(TmpFileErrno);
        if ((anonymous || (flags & O_CREAT) != 0) && NewFileErrno != 0) return Refuse(NewFileErrno);
        if ((flags & O_ACCMODE) == O_RDWR && ReadWriteErrno != 0) return Refuse(ReadWriteErrno);
        return TFileCalls::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (Fails("write")) return -1;
        WriteSizes.push_back(size);
        return TFileCalls::Write(fd, data, size);
    }
    ssize_t PWrite(int fd, const void* data, std::size_t size, off_t offset) override {
        return Fails("pwrite") ? -1 : TFileCalls::PWrite(fd, data, size, offset);
    }
    ssize_t PRead(int fd, void* data, std::size_t size, off_t offset) override {
        return Fails("pread") ? -1 : TFileCalls::PRead(fd, data, size, offset);
    }
    int Close(int fd) override {
        const bool fails = Fails("close");
        const int result = TFileCalls::Close(fd);
        return fails ? Refuse(FailErrno) : result;
    }
    int Dup(int fd) override { return Fails("dup") ? -1 : TFileCalls::Dup(fd); }
    int Fstat(int fd, struct stat* info) override { return Fails("fstat") ? -1 : TFileCalls::Fstat(fd, info); }
    int Fsync(int fd) override { return Fails("fsync") ? -1 : TFileCalls::Fsync(fd); }
    int Ftruncate(int fd, off_t length) override { return Fails("ftruncate") ? -1 : TFileCalls::Ftruncate(fd, length); }
    int Linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) override {
        return Fails("linkat") ? -1 : TFileCalls::Linkat(fromFolder, from, toFolder, to, flags);
    }
    int Rename(const char* from, const char* to) override {
        return Fails("rename") ? -1 : TFileCalls::Rename(from, to);
    }
    int Unlink(const char* path) override { return Fails("unlink") ? -1 : TFileCalls::Unlink(path); }

private:
    static int Refuse(int errnoValue) {
        errno = errnoValue;
        return -1;
    }

    bool Fails(const char* call) {
        if (BeforeStep) BeforeStep(call);
        Log.emplace_back(call);
        const bool fails = FailStep && Steps == *FailStep;
        ++Steps;
        if (fails) {
            Failed = true;
            errno = FailErrno;
        }
        return fails;
    }
};

}  // namespace tovelka::test_files
