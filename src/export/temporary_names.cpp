/*
 * Builds and recognizes hidden temporary names beside a file, of the form ".name.XXXXXXXX", and
 * removes leftover ones. RandomTemporaryPath and IsTemporaryNameOf share Prefix, so a name made by
 * the one is matched by the other. RemoveLeftoverTemporaries lists the file's folder and deletes
 * only the regular files whose names match.
 */
#include "export/temporary_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace tovelka {
namespace {

constexpr std::size_t MaxEntryName = 255;
constexpr std::size_t SuffixDigits = 8;
// The dots before and after the name, and the suffix.
constexpr std::size_t MaxStem = MaxEntryName - 2 - SuffixDigits;

std::string_view NameOf(std::string_view path) {
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

std::string Prefix(std::string_view fileName) {
    std::string prefix = ".";
    prefix += fileName.substr(0, MaxStem);
    prefix += '.';
    return prefix;
}

bool IsLowerHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

class TFolderListing {
public:
    // fdopendir takes over fd only when it succeeds; on failure the descriptor is closed here, and
    // a negative fd from a failed open gives an empty listing.
    explicit TFolderListing(int fd) : folder_(fd >= 0 ? ::fdopendir(fd) : nullptr) {
        if (folder_ == nullptr && fd >= 0) ::close(fd);
    }
    ~TFolderListing() {
        if (folder_ != nullptr) ::closedir(folder_);
    }
    TFolderListing(const TFolderListing&) = delete;
    TFolderListing& operator=(const TFolderListing&) = delete;

    DIR* Get() const { return folder_; }

private:
    DIR* folder_;
};

}  // namespace

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RandomTemporaryPath(const std::string& target) {
    // Each thread has its own generator, seeded once from std::random_device.
    static thread_local std::mt19937 random{std::random_device{}()};
    char suffix[SuffixDigits + 1];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(random()));
    const std::size_t nameStart = target.rfind('/') + 1;  // 0 without a folder part
    return target.substr(0, nameStart) + Prefix(NameOf(target)) + suffix;
}

bool IsTemporaryNameOf(std::string_view entry, std::string_view fileName) {
    const std::string prefix = Prefix(fileName);
    if (entry.size() != prefix.size() + SuffixDigits || !entry.starts_with(prefix)) return false;
    return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(), IsLowerHexDigit);
}

void RemoveLeftoverTemporaries(const std::string& target) {
    const TFolderListing folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() == nullptr) return;
    const int folderFd = ::dirfd(folder.Get());
    const std::string_view fileName = NameOf(target);
    while (const dirent* entry = ::readdir(folder.Get())) {
        if (!IsTemporaryNameOf(entry->d_name, fileName)) continue;
        struct stat info {};
        // Links are not followed, so a link or folder with a matching name is left in place.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(folderFd, entry->d_name, 0);
    }
}

}  // namespace tovelka
