#include "settings/text_file.h"

#include "export/file_descriptor.h"
#include "export/file_error.h"
#include "export/file_replacement.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovelka {
std::optional<std::string> ReadTextFileIfPresent(const std::string& path) {
    // Non-blocking, so that a named pipe in the file's place cannot hang the caller.
    TFileDescriptor file(PosixFileCalls(), ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        if (errno == ENOENT || errno == ENOTDIR) return std::string();
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;

    // Room for the whole file at once: growing the text read by read costs
    // more than the reading itself on a large file.
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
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

bool ReplaceTextFile(const std::string& path, std::string_view content, TFileCalls& calls) {
    try {
        TFileReplacement replacement(OpenWriteTarget(path, calls), calls);
        replacement.Write(content);
        replacement.Commit();
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

bool ReplaceTextFile(const std::string& path, std::string_view content) {
    return ReplaceTextFile(path, content, PosixFileCalls());
}

}  // namespace tovelka
