#pragma once

#include "export/file_calls.h"
#include "export/unbuffered_file.h"

#include <memory>
#include <string>
#include <string_view>

namespace tovelka {

// A code file being written, in as many pieces as the caller likes.
//
// A regular file (or a path where nothing is yet) is written to a temporary
// file beside it, which takes the file's place in one step at Commit(): until
// then, and after any failure, the old file stays whole. A character device
// or a named pipe is written as a stream: every byte as a write of its own,
// since a device on the other side may rely on that, or each piece whole
// where the caller asks for that (TStreamWrites); a pipe that has no reader
// is an error at once rather than a wait. A path that leads to a descriptor
// this process has open (/dev/stdout, /dev/fd/N, /proc/self/fd/N) is written
// as a stream too: what it is open on, a pipe or a file a shell opened for
// `>>`, gets the bytes through it and is never replaced.
//
// A symbolic link stays a link: the file it points to is written, created
// when missing. A link in a sticky world-writable folder is followed only
// when it belongs to this user or to the folder's owner (FollowLinks), and is
// otherwise refused as "File access denied" with nothing written. A new file
// gets the mode 0666 less the umask, a replaced one keeps its mode. Where the
// folder refuses a new file by permission but the file itself takes writing,
// the file is rewritten in place at Commit(), as safely as that can be done
// (RewriteInPlace).
//
// Every failure throws EInOutError with the message of the classic table
// ("Invalid filename", "File access denied", "Disk full", "I/O error N"),
// its Reason saying why in words.
class TCodeFile {
public:
    // Opens the file for writing; a stream gets every byte on its own.
    // Throws EInOutError.
    explicit TCodeFile(const std::string& path, TFileCalls& calls = PosixFileCalls());
    TCodeFile(const std::string& path, TStreamWrites streamWrites, TFileCalls& calls = PosixFileCalls());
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
