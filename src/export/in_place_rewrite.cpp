/*
 * Rewrites an open file's content in place. RewriteInPlace stats the file and reads the old
 * content, writes the padded new content from offset 0, syncs, cuts the file to the new length and
 * syncs again, and calls PutBack to restore the old content after any failed step. The helpers use
 * positioned reads and writes, so the descriptor's offset plays no part. They return errno instead
 * of throwing, so that the caller can name the step that failed.
 */
#include "export/in_place_rewrite.h"

#include "export/file_error.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace tovelka {
namespace {

// Nothing when the file was opened for writing only.
std::optional<std::string> ReadWhole(TFileCalls& calls, int fd, std::size_t size) {
    std::string content(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = calls.PRead(fd, content.data() + done, size - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) continue;
        // EBADF here means the descriptor is open for writing only, so no copy is kept and a
        // failed rewrite cannot be undone.
        if (count < 0 && errno == EBADF) return std::nullopt;
        if (count < 0) throw EFileError(errno, "read the file to rewrite");
        if (count == 0) break;  // it became shorter meanwhile
        done += static_cast<std::size_t>(count);
    }
    content.resize(done);
    return content;
}

// 0, or the errno of the failure.
int WriteWhole(TFileCalls& calls, int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = calls.PWrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        // A write that stores nothing would loop forever, so it is counted as a full disk.
        if (count == 0) return ENOSPC;
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

int Sync(TFileCalls& calls, int fd) {
    return calls.Fsync(fd) == 0 ? 0 : errno;
}

int CutTo(TFileCalls& calls, int fd, std::size_t size) {
    return calls.Ftruncate(fd, static_cast<off_t>(size)) == 0 ? 0 : errno;
}

// The blocks of the old content are already the file's, so writing it back
// needs no room that a full disk could refuse.
void PutBack(TFileCalls& calls, int fd, std::string_view old) {
    if (WriteWhole(calls, fd, old) == 0 && CutTo(calls, fd, old.size()) == 0) Sync(calls, fd);
}

}  // namespace

std::string PaddedInPlaceContent(std::string_view content, std::size_t oldSize) {
    std::string padded(content);
    if (oldSize <= content.size()) return padded;
    // Example: content "ab" over an old size of 5 becomes "ab\n" plus two spaces, five bytes in
    // all, so the blanks start a line of their own.
    if (!content.empty() && content.back() != '\n' && content.back() != '\r') padded += '\n';
    padded.resize(std::max(oldSize, padded.size()), ' ');
    return padded;
}

void RewriteInPlace(TFileCalls& calls, int fd, std::string_view content) {
    struct stat info {};
    if (calls.Fstat(fd, &info) != 0) throw EFileError(errno, "stat the file to rewrite");
    const std::size_t oldSize = static_cast<std::size_t>(info.st_size);
    const std::optional<std::string> old = ReadWhole(calls, fd, oldSize);

    const char* step = "write the file in place";
    int error = WriteWhole(calls, fd, PaddedInPlaceContent(content, oldSize));
    if (error == 0) {
        step = "sync the file";
        error = Sync(calls, fd);
    }
    if (error == 0) {
        step = "cut the file to length";
        // The cut uses the unpadded length, which removes the blanks that covered the old tail.
        error = CutTo(calls, fd, content.size());
    }
    if (error == 0) {
        step = "sync the file";
        error = Sync(calls, fd);
    }
    if (error == 0) return;
    if (old) PutBack(calls, fd, *old);
    throw EFileError(error, step);
}

}  // namespace tovelka
