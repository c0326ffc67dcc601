/*
 * Opens the path only to stat it and closes it at once; the checks then refuse a folder, anything
 * but a regular file, or a file of more than maxBytes.
 */
#include "cli/settings_file_check.h"

#include "cli/line_reader.h"
#include "cli/read_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovelka::cli {

void CheckSettingsFile(const std::string& path, std::size_t maxBytes) {
    const auto fail = [&](const std::string& reason) { throw EReadError("cannot read '" + path + "': " + reason); };
    // O_NONBLOCK keeps open from waiting on a pipe that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(std::strerror(errno));
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    // errno is saved before close, which may change it.
    const int error = errno;
    ::close(fd);
    if (!known) fail(std::strerror(error));
    if (S_ISDIR(info.st_mode)) fail(std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode)) fail("not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) fail("larger than " + SizeText(maxBytes));
}

}  // namespace tovelka::cli
