#include "export/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

namespace tovelka {
namespace {

class TPosixFileCalls final : public TFileCalls {
public:
    int Open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
    int Close(int fd) override { return ::close(fd); }
};

}  // namespace

TFileCalls& PosixFileCalls() {
    static TPosixFileCalls calls;
    return calls;
}

}  // namespace tovelka
