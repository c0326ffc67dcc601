#include "export/link_target.h"

#include "export/file_error.h"
#include "export/temporary_names.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>

namespace tovelka {
namespace {

// The kernel's own limit for a path it resolves.
constexpr int MaxLinks = 40;

std::string ReadLink(const std::string& path) {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) throw EFileError(errno, "readlink " + path);
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

std::string NameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// Whether folder is where the kernel lists this process's open descriptors,
// under whatever name (/dev/fd, /proc/self/fd, /proc/<pid>/fd, ...).
bool IsOwnDescriptorFolder(const std::string& folder) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(folder.c_str(), nullptr), &std::free);
    if (!resolved) return false;
    const std::string real = resolved.get();
    const std::string own = "/proc/" + std::to_string(::getpid());
    return real == own + "/fd" || real == own + "/task/" + std::to_string(::gettid()) + "/fd";
}

// A descriptor's number as the kernel names its entry: decimal digits without
// a leading zero, within an int.
int DescriptorNumber(const std::string& path) {
    const std::string name = NameOf(path);
    const bool digitsOnly =
        !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    int number = -1;
    if (digitsOnly && (name.size() == 1 || name.front() != '0')) {
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
        if (error == std::errc() && end == name.data() + name.size()) return number;
    }
    throw EFileError(EBADF, "open " + path);
}

void CheckMayFollow(const std::string& link, const struct stat& linkInfo, const std::string& folder) {
    struct stat folderInfo {};
    if (::stat(folder.c_str(), &folderInfo) != 0) throw EFileError(errno, "look at the folder of " + link);
    if (!MayFollowLink(linkInfo, folderInfo, ::geteuid()))
        throw EFileError(EACCES, "follow " + link,
                         "refused to follow the link '" + link +
                             "': in a sticky world-writable folder, only a link that belongs to the user or to the "
                             "folder's owner is followed");
}

}  // namespace

bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t caller) {
    const mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || link.st_uid == caller || link.st_uid == folder.st_uid;
}

TLinkEnd FollowLinks(const std::string& path) {
    std::string current = path;
    for (int links = 0;; ++links) {
        const std::string folder = FolderOf(current);
        if (IsOwnDescriptorFolder(folder)) return {current, DescriptorNumber(current)};
        struct stat info {};
        // Anything but a link (or nothing at all) ends the chain; a path that
        // cannot be looked at is left for the open to report.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {current, std::nullopt};
        if (links == MaxLinks) throw EFileError(ELOOP, "follow the links of " + path);
        CheckMayFollow(current, info, folder);
        std::string target = ReadLink(current);
        if (!target.starts_with('/')) {
            const std::size_t slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = std::move(target);
    }
}

}  // namespace tovelka
