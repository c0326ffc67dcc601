#pragma once

#include "export/file_calls.h"

#include <memory>
#include <string>
#include <string_view>

namespace tovelka {

// A code file being written, in as many pieces as the caller likes.
//
// A regular file (or a path where nothing is yet) is written to a temporary
// file beside it, which takes the file's place in one step at Commit(): until
// then, and after any failure, the old file stays whole. A character device
// or a named pipe gets every byte as a write of its own, as it is given,
// since a device on the other side may rely on that; a pipe that has no
// reader is an error at once rather than a wait.
//
// A symbolic link stays a link: the file it points to is written, created
// when missing. A new file gets the mode 0666 less the umask, a replaced one
// keeps its mode. Where the folder refuses a new file by permission but the
// file itself takes writing, the file is rewritten in place at Commit(), as
// safely as that can be done (RewriteInPlace).
//
// Every failure throws EInOutError with the message of the classic table
// ("Invalid filename", "File access denied", "Disk full", "I/O error N").
class TCodeFile {
public:
    // Opens the file for writing. Throws EInOutError.
    explicit TCodeFile(const std::string& path, TFileCalls& calls = PosixFileCalls());
    // Without Commit() the temporary file is removed and the old file kept.
    ~TCodeFile();

    TCodeFile(const TCodeFile&) = delete;
    TCodeFile& operator=(const TCodeFile&) = delete;

    // Throws EInOutError.
    void Write(std::string_view bytes);
    // Makes what was written the file's content. Throws EInOutError.
    void Commit();

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

}  // namespace tovelka
