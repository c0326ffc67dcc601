#include "settings/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tovelka {
namespace {

class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd = -1) : fd_(fd) {}
    TFileDescriptor(TFileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    TFileDescriptor& operator=(TFileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~TFileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Valid() const { return fd_ >= 0; }
    int Get() const { return fd_; }
    // Closing reports the last write errors of some file systems.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Replacing a symbolic link by a file would cut the link; replace what it points to.
std::string FileBehindLink(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// A new, hidden file beside the path. It is created with the ordinary mode
// (0666 less the umask), which suits a file that did not exist before.
TFileDescriptor CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    const std::size_t nameStart = path.rfind('/') + 1;  // 0 without a folder part
    const std::string prefix = path.substr(0, nameStart) + "." + path.substr(nameStart) + ".";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[9];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
        temporaryPath = prefix + suffix;
        TFileDescriptor file(::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file.Valid() || errno != EEXIST) return file;
    }
    return TFileDescriptor();
}

bool TakeOverOwnerAndMode(int fd, const struct stat& old) {
    // Only a privileged process can give the file away; otherwise it stays ours.
    // The owner goes first because changing it clears the set-id bits.
    (void)!::fchown(fd, old.st_uid, old.st_gid);
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    TFileDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Valid()) ::fsync(handle.Get());
}

bool RewriteInPlace(TFileDescriptor file, const std::string& path, std::string_view content) {
    if (!file.Valid()) file = TFileDescriptor(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    if (!file.Valid()) return false;
    return ::lseek(file.Get(), 0, SEEK_SET) == 0 && WriteAll(file.Get(), content) &&
           ::ftruncate(file.Get(), static_cast<off_t>(content.size())) == 0 && ::fsync(file.Get()) == 0 &&
           file.Close();
}

}  // namespace

std::optional<std::string> ReadTextFileIfPresent(const std::string& path) {
    // Non-blocking, so that a named pipe in the file's place cannot hang the caller.
    TFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string();
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

bool ReplaceTextFile(const std::string& path, std::string_view content) {
    const std::string target = FileBehindLink(path);

    // An existing file must take writing, as it would for a write in place:
    // a read-only file is refused rather than replaced.
    TFileDescriptor existing(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (!existing.Valid() && errno != ENOENT) return false;
    struct stat old {};
    if (existing.Valid() && (::fstat(existing.Get(), &old) != 0 || !S_ISREG(old.st_mode))) return false;

    std::string temporaryPath;
    TFileDescriptor temporary = CreateTemporaryBeside(target, temporaryPath);
    if (!temporary.Valid()) return RewriteInPlace(std::move(existing), target, content);

    const bool written = (!existing.Valid() || TakeOverOwnerAndMode(temporary.Get(), old)) &&
                         WriteAll(temporary.Get(), content) && ::fsync(temporary.Get()) == 0 && temporary.Close();
    if (!written || ::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        ::unlink(temporaryPath.c_str());
        return false;
    }
    SyncFolderOf(target);
    return true;
}

}  // namespace tovelka
