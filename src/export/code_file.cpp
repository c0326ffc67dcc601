#include "export/code_file.h"

#include "export/file_error.h"
#include "export/file_replacement.h"
#include "export/in_out_error.h"
#include "export/unbuffered_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

namespace tovelka {
namespace {

// The target was opened without waiting for a reader; the writes may wait.
void MakeBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw EFileError(errno, "fcntl");
}

}  // namespace

// Exactly one of the two is set.
struct TCodeFile::TState {
    std::optional<TFileReplacement> Replacement;
    std::optional<TUnbufferedFile> Device;
};

TCodeFile::TCodeFile(const std::string& path, TFileCalls& calls) : state_(std::make_unique<TState>()) {
    try {
        TWriteTarget target = OpenWriteTarget(path, calls);
        if (target.Existing.Valid() && !S_ISREG(target.Info.st_mode)) {
            MakeBlocking(target.Existing.Get());
            state_->Device.emplace(calls, target.Existing.Release());
        } else {
            state_->Replacement.emplace(std::move(target), calls);
        }
    } catch (const EFileError& error) {
        throw InOutErrorFromErrno(error.Errno);
    }
}

TCodeFile::~TCodeFile() = default;

void TCodeFile::Write(std::string_view bytes) {
    if (state_->Device) return state_->Device->Write(bytes);
    try {
        state_->Replacement->Write(bytes);
    } catch (const EFileError& error) {
        throw InOutErrorFromErrno(error.Errno);
    }
}

void TCodeFile::Commit() {
    if (state_->Device) return state_->Device->Close();
    try {
        state_->Replacement->Commit();
    } catch (const EFileError& error) {
        throw InOutErrorFromErrno(error.Errno);
    }
}

}  // namespace tovelka
