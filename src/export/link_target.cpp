#include "export/link_target.h"

#include "export/file_error.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

}  // namespace

std::string FileBehindLinks(const std::string& path) {
    std::string current = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        // Anything but a link (or nothing at all) ends the chain; a path that
        // cannot be looked at is left for the open to report.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        if (links == MaxLinks) throw EFileError(ELOOP, "follow the links of " + path);
        std::string target = ReadLink(current);
        if (!target.starts_with('/')) {
            const std::size_t slash = current.rfind('/');
            if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
        }
        current = std::move(target);
    }
}

}  // namespace tovelka
