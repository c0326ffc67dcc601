/*
 * Picks, per path, how a code file is written: as a stream through a descriptor, or by replacement
 * through TFileReplacement. The constructor opens the target once through OpenWriteTarget and sets
 * exactly one of the two in TState. Write and Commit forward to whichever is set. EFileError from
 * opening and from the replacement becomes EInOutError; calls on the stream are not wrapped.
 */
#include "export/code_file.h"

#include "export/file_error.h"
#include "export/file_replacement.h"
#include "export/in_out_error.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

namespace tovelka {
namespace {

// The target was opened without waiting for a reader; the writes may wait.
void MakeBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    // Clears O_NONBLOCK and keeps every other flag. Either call failing throws EFileError, which
    // the constructor turns into EInOutError.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) throw EFileError(errno, "fcntl");
}

}  // namespace

// Exactly one of the two is set.
struct TCodeFile::TState {
    std::optional<TFileReplacement> Replacement;
    std::optional<TUnbufferedFile> Stream;
};

TCodeFile::TCodeFile(const std::string& path, TFileCalls& calls)
    : TCodeFile(path, TStreamWrites::OneBytePerWrite, calls) {}

TCodeFile::TCodeFile(const std::string& path, TStreamWrites streamWrites, TFileCalls& calls)
    : state_(std::make_unique<TState>()) {
    try {
        TWriteTarget target = OpenWriteTarget(path, calls);
        if (target.OpenDescriptor) {
            // Shared with whoever opened it: its flags stay as they are.
            state_->Stream.emplace(calls, target.Existing.Release(), streamWrites);
        } else if (target.Existing.Valid() && !S_ISREG(target.Info.st_mode)) {
            MakeBlocking(target.Existing.Get());
            state_->Stream.emplace(calls, target.Existing.Release(), streamWrites);
        } else {
            // A regular file, or a path where nothing exists (Existing invalid), is replaced.
            state_->Replacement.emplace(std::move(target), calls);
        }
    } catch (const EFileError& error) {
        throw InOutErrorFromFileError(error);
    }
}

TCodeFile::~TCodeFile() = default;

void TCodeFile::Write(std::string_view bytes) {
    if (state_->Stream) return state_->Stream->Write(bytes);
    try {
        state_->Replacement->Write(bytes);
    } catch (const EFileError& error) {
        throw InOutErrorFromFileError(error);
    }
}

void TCodeFile::Commit() {
    // For a stream, committing means closing its descriptor.
    if (state_->Stream) return state_->Stream->Close();
    try {
        state_->Replacement->Commit();
    } catch (const EFileError& error) {
        throw InOutErrorFromFileError(error);
    }
}

}  // namespace tovelka
