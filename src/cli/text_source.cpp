#include "cli/text_source.h"

#include "cli/read_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>

namespace tovelka::cli {
namespace {

class TFileSource : public TTextSource {
public:
    explicit TFileSource(const std::string& path) : name_("'" + path + "'") {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) Fail(errno);
        struct stat info {};
        if (::fstat(fd_, &info) != 0) Fail(errno);
        // A folder opens, and only its first read would fail.
        if (S_ISDIR(info.st_mode)) Fail(EISDIR);
    }
    ~TFileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    TFileSource(const TFileSource&) = delete;
    TFileSource& operator=(const TFileSource&) = delete;

    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t count = ::read(fd_, buffer, size);
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR) Fail(errno);
        }
    }

    const std::string& Name() const override { return name_; }

private:
    [[noreturn]] void Fail(int error) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        throw EReadError("cannot read " + name_ + ": " + std::strerror(error));
    }

    std::string name_;
    int fd_ = -1;
};

class TStreamSource : public TTextSource {
public:
    explicit TStreamSource(std::istream& in) : in_(in) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        // Wait for one byte only, then take what the stream holds already, so
        // a line typed or piped in is handled before more arrives; what the
        // lines so far printed goes out before the wait, as reading through
        // the stream itself would do.
        std::streambuf& bytes = *in_.rdbuf();
        if (bytes.in_avail() <= 0 && in_.tie() != nullptr) in_.tie()->flush();
        if (bytes.sgetc() == std::streambuf::traits_type::eof()) return 0;
        const std::streamsize held = std::max<std::streamsize>(bytes.in_avail(), 1);
        return static_cast<std::size_t>(bytes.sgetn(buffer, std::min<std::streamsize>(held, size)));
    }

    const std::string& Name() const override { return name_; }

private:
    std::istream& in_;
    std::string name_ = "standard input";
};

}  // namespace

std::unique_ptr<TTextSource> OpenTextSource(const std::string& path, std::istream& in) {
    if (path == "-") return std::make_unique<TStreamSource>(in);
    return std::make_unique<TFileSource>(path);
}

}  // namespace tovelka::cli
