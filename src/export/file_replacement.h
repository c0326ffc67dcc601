#pragma once

#include "export/file_calls.h"
#include "export/file_descriptor.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace tovelka {

// What is at a path about to be written, looked at without waiting (a named
// pipe without a reader is ENXIO at once, not a hang).
struct TWriteTarget {
    std::string Path;          // the path after following symbolic links (FollowLinks)
    TFileDescriptor Existing;  // what is there, open for writing; invalid when nothing is there yet
    struct stat Info {};       // of Existing
    // Existing is a copy of a descriptor this process had open already
    // (/dev/stdout, /dev/fd/N, ...): written as a stream, never replaced.
    bool OpenDescriptor = false;
};

// Throws EFileError: anything there that cannot be opened for writing (no
// permission, a folder, a descriptor open for reading only, a link that
// FollowLinks refuses, ...) is an error rather than something to replace.
TWriteTarget OpenWriteTarget(const std::string& path, TFileCalls& calls = PosixFileCalls());

// New content for a regular file (or a path where nothing is yet, but not an
// open descriptor, whose file is not this program's to replace), which
// takes the file's place in one step at Commit(): until then, and after any
// failure, the old file stays whole, and the temporary file goes away again.
//
// The temporary file is made beside the file without a name where the file
// system allows it, and named only just before it is renamed over the file,
// so a process killed meanwhile leaves nothing behind; elsewhere it is a
// hidden file named after the file (RandomTemporaryPath), and such names left
// by killed saves are removed by the next one. The new file gets the old
// file's owner (where this process may give it away) and mode, or for a new
// file 0666 less the umask.
//
// Where the folder refuses a new file by permission (EACCES, EPERM, EROFS)
// but the file itself takes writing, the content is kept until Commit() and
// the file rewritten in place (RewriteInPlace). Any other failure to make
// the temporary file (a full disk, ...) is an error: the old file is kept.
//
// Every failure throws EFileError with the errno that caused it.
class TFileReplacement {
public:
    explicit TFileReplacement(TWriteTarget target, TFileCalls& calls = PosixFileCalls());
    ~TFileReplacement();

    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    int CreateTemporary();
    void NameTemporary();

    TFileCalls& calls_;
    std::string target_;
    bool hasOld_;
    struct stat old_ {};
    TFileDescriptor file_;
    std::string temporaryPath_;  // set while a named temporary file exists
    bool inPlace_ = false;
    std::string inPlaceContent_;
};

}  // namespace tovelka
