#include "export/file_replacement.h"

#include "export/file_error.h"
#include "export/in_place_rewrite.h"
#include "export/link_target.h"
#include "export/temporary_names.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tovelka {
namespace {

constexpr int NameAttempts = 100;

// The errors of an O_TMPFILE open that mean "not here", not "no room".
bool TmpFileUnsupported(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

bool RefusedByPermission(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

void TakeOverOwnerAndMode(int fd, const struct stat& old, const std::string& target) {
    // Only a privileged process can give the file away; otherwise it stays ours.
    // The owner goes first because changing it clears the set-id bits.
    (void)!::fchown(fd, old.st_uid, old.st_gid);
    if (::fchmod(fd, old.st_mode & 07777) != 0) throw EFileError(errno, "give the new file the mode of " + target);
}

// Once the rename is done the file holds the new content; a failure to sync
// the folder entry is not worth reporting the save as failed.
void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

TWriteTarget OpenWriteTarget(const std::string& path, TFileCalls& calls) {
    TWriteTarget target;
    TLinkEnd end = FollowLinks(path);
    target.Path = std::move(end.Path);
    if (end.Descriptor) {
        const int fd = calls.Dup(*end.Descriptor);
        if (fd < 0) throw EFileError(errno, "open " + target.Path);
        target.Existing = TFileDescriptor(calls, fd);
        target.OpenDescriptor = true;
        // Refused now rather than at the first write, which would leave the
        // rest of the output unwritten.
        if ((::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) throw EFileError(EBADF, "write to " + target.Path);
    } else {
        // The links were followed above, by the rule for links; one that
        // appeared since is refused rather than followed without it.
        const int fd = calls.Open(target.Path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0);
        if (fd < 0) {
            if (errno == ENOENT) return target;
            throw EFileError(errno, "open " + target.Path);
        }
        target.Existing = TFileDescriptor(calls, fd);
    }
    if (calls.Fstat(target.Existing.Get(), &target.Info) != 0) throw EFileError(errno, "stat " + target.Path);
    return target;
}

TFileReplacement::TFileReplacement(TWriteTarget target, TFileCalls& calls)
    : calls_(calls), target_(std::move(target.Path)), hasOld_(target.Existing.Valid()), old_(target.Info) {
    if (target.OpenDescriptor) throw EFileError(EINVAL, "replace " + target_ + ", an open descriptor");
    if (hasOld_ && !S_ISREG(old_.st_mode)) throw EFileError(EINVAL, "replace " + target_ + ", no regular file");
    target.Existing = TFileDescriptor();

    RemoveLeftoverTemporaries(target_);
    const int error = CreateTemporary();
    if (error == 0) {
        try {
            if (hasOld_) TakeOverOwnerAndMode(file_.Get(), old_, target_);
        } catch (const EFileError&) {
            // No destructor runs for an object whose constructor throws.
            if (!temporaryPath_.empty()) calls_.Unlink(temporaryPath_.c_str());
            throw;
        }
        return;
    }
    if (!hasOld_ || !RefusedByPermission(error)) throw EFileError(error, "create a new file beside " + target_);

    // Reading lets a failed rewrite put the old content back; a file that may
    // only be written is still rewritten.
    int fd = calls_.Open(target_.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0 && errno == EACCES) fd = calls_.Open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) throw EFileError(errno, "open " + target_ + " to rewrite it");
    file_ = TFileDescriptor(calls_, fd);
    inPlace_ = true;
}

TFileReplacement::~TFileReplacement() {
    if (!temporaryPath_.empty()) calls_.Unlink(temporaryPath_.c_str());
}

// 0, or the errno of the failure.
int TFileReplacement::CreateTemporary() {
    const int fd = calls_.Open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        file_ = TFileDescriptor(calls_, fd);
        return 0;
    }
    if (!TmpFileUnsupported(errno)) return errno;

    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string path = RandomTemporaryPath(target_);
        const int named = calls_.Open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (named >= 0) {
            file_ = TFileDescriptor(calls_, named);
            temporaryPath_ = std::move(path);
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// linkat(AT_EMPTY_PATH) needs a privilege an ordinary process lacks; the
// descriptor's entry under /proc gives the same without it.
void TFileReplacement::NameTemporary() {
    const std::string procEntry = "/proc/self/fd/" + std::to_string(file_.Get());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string path = RandomTemporaryPath(target_);
        int result = calls_.Linkat(AT_FDCWD, procEntry.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT)  // no /proc mounted
            result = calls_.Linkat(file_.Get(), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH);
        if (result == 0) {
            temporaryPath_ = std::move(path);
            return;
        }
        if (errno != EEXIST) throw EFileError(errno, "name the new file beside " + target_);
    }
    throw EFileError(EEXIST, "name the new file beside " + target_);
}

void TFileReplacement::Write(std::string_view bytes) {
    if (inPlace_) {
        inPlaceContent_ += bytes;
        return;
    }
    while (!bytes.empty()) {
        const ssize_t written = calls_.Write(file_.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throw EFileError(errno, "write the new file for " + target_);
        if (written == 0) throw EFileError(ENOSPC, "write the new file for " + target_);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void TFileReplacement::Commit() {
    if (inPlace_) {
        RewriteInPlace(calls_, file_.Get(), inPlaceContent_);
        if (file_.Close() != 0) throw EFileError(errno, "close " + target_);
        return;
    }
    if (calls_.Fsync(file_.Get()) != 0) throw EFileError(errno, "sync the new file for " + target_);
    if (temporaryPath_.empty()) NameTemporary();
    if (file_.Close() != 0) throw EFileError(errno, "close the new file for " + target_);
    if (calls_.Rename(temporaryPath_.c_str(), target_.c_str()) != 0) throw EFileError(errno, "rename over " + target_);
    temporaryPath_.clear();
    SyncFolderOf(target_);
}

}  // namespace tovelka
