// Paths that lead to a descriptor this process has open: /dev/fd/N,
// /proc/self/fd/N and the links to them, as a shell's /dev/stdout is.
#include "export/code_file.h"
#include "export/file_error.h"
#include "export/file_replacement.h"
#include "export/in_out_error.h"
#include "export/link_target.h"
#include "scripted_file_calls.h"
#include "support/caught.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tovelka::test {
namespace {

namespace fs = std::filesystem;
using test_files::TScriptedFileCalls;

class TOpenFile {
public:
    TOpenFile(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0) << path;
    }
    ~TOpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TOpenFile(const TOpenFile&) = delete;
    TOpenFile& operator=(const TOpenFile&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_;
};

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_ino;
}

bool IsOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

void WriteCodeFile(const std::string& path, const std::string& bytes, TFileCalls& calls = PosixFileCalls(),
                   TStreamWrites writes = TStreamWrites::OneBytePerWrite) {
    TCodeFile file(path, writes, calls);
    file.Write(bytes);
    file.Commit();
}

// A file opened for appending, as `>> log` opens it: every spelling of its
// descriptor appends to it, and the file is never replaced by a new one.
TEST(DescriptorTarget, APathToAnOpenDescriptorWritesThroughIt) {
    TTempFolder folder;
    const std::string log = folder.File("log");
    WriteFileBytes(log, "earlier\n");
    const ino_t inode = InodeOf(log);
    const TOpenFile appending(log, O_WRONLY | O_APPEND);
    const std::string n = std::to_string(appending.Fd());
    fs::create_symlink("/dev/fd/" + n, folder.File("to-dev-fd"));
    fs::create_symlink("to-dev-fd", folder.File("to-link"));

    const std::string paths[] = {"/dev/fd/" + n,
                                 "/proc/self/fd/" + n,
                                 "/proc/thread-self/fd/" + n,
                                 "/proc/" + std::to_string(::getpid()) + "/fd/" + n,
                                 folder.File("to-dev-fd"),
                                 folder.File("to-link")};
    std::string expected = "earlier\n";
    for (const std::string& path : paths) {
        for (const TStreamWrites writes : {TStreamWrites::OneBytePerWrite, TStreamWrites::WholePieces}) {
            WriteCodeFile(path, "0021 ", PosixFileCalls(), writes);
            expected += "0021 ";
            EXPECT_EQ(ReadFileBytes(log), expected) << path;
            EXPECT_EQ(InodeOf(log), inode) << path;
            EXPECT_TRUE(IsOpen(appending.Fd())) << path;
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder.File("to-dev-fd")));
}

TEST(DescriptorTarget, APipeBehindADescriptorGetsTheBytes) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    const std::string bytes(100000, 'B');
    std::string received;
    std::thread reading([&] {
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) received.append(buffer, count);
    });
    TScriptedFileCalls calls;
    WriteCodeFile("/dev/fd/" + std::to_string(ends[1]), bytes, calls, TStreamWrites::WholePieces);
    ::close(ends[1]);
    reading.join();
    ::close(ends[0]);
    EXPECT_EQ(received, bytes);
    EXPECT_LE(calls.WriteSizes.size(), 2u);
}

// A descriptor that is not open, or open for reading only, gets nothing
// written; the file it reads from is not replaced either.
TEST(DescriptorTarget, ADescriptorThatCannotBeWrittenIsRefusedAtOnce) {
    TTempFolder folder;
    WriteFileBytes(folder.File("input"), "input");
    const TOpenFile reading(folder.File("input"), O_RDONLY);
    int closed = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(closed);

    for (const int fd : {reading.Fd(), closed}) {
        TScriptedFileCalls calls;
        const auto error = Caught<EInOutError>([&] { WriteCodeFile("/dev/fd/" + std::to_string(fd), "new", calls); });
        ASSERT_TRUE(error) << fd;
        EXPECT_EQ(error->ErrorCode, EBADF) << fd;
        EXPECT_EQ(error->what(), "I/O error " + std::to_string(EBADF)) << fd;
        EXPECT_EQ(error->Reason, "Bad file descriptor") << fd;
        EXPECT_TRUE(calls.WriteSizes.empty()) << fd;
    }
    EXPECT_EQ(ReadFileBytes(folder.File("input")), "input");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(DescriptorTarget, AFailedDupIsReported) {
    TScriptedFileCalls calls;
    calls.FailStep = 0;
    calls.FailErrno = EMFILE;
    const auto error = Caught<EInOutError>([&] { WriteCodeFile("/dev/fd/2", "new", calls); });
    ASSERT_TRUE(error);
    EXPECT_EQ(calls.Log.at(0), "dup");
    EXPECT_EQ(error->ErrorCode, 4);
    EXPECT_STREQ(error->what(), "Too many open files");
}

// The settings file is replaced, never streamed: a descriptor is no place
// for it, whatever it is open on.
TEST(DescriptorTarget, AReplacementRefusesADescriptor) {
    TTempFolder folder;
    const std::string file = folder.File("TOVELKA.INI");
    WriteFileBytes(file, "old");
    const TOpenFile writing(file, O_WRONLY);
    const auto error = Caught<EFileError>([&] {
        TFileReplacement replacement(OpenWriteTarget("/dev/fd/" + std::to_string(writing.Fd())));
        replacement.Write("new");
        replacement.Commit();
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Errno, EINVAL);
    EXPECT_EQ(ReadFileBytes(file), "old");
    EXPECT_TRUE(IsOpen(writing.Fd()));
}

struct NameCase {
    std::string name;
    bool dupTried;  // a descriptor number within an int, written as the kernel writes it
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << "'" << c.name << "'";
}

// None of these descriptors is open; a name that is no number the kernel
// could list is refused before any descriptor is looked at, so that
// "4294967297" never wraps round to descriptor 1.
TEST(DescriptorTarget, NamesInTheDescriptorFolderAreDescriptorNumbers) {
    const NameCase cases[] = {
        {"2147483646", true}, {"2147483647", true}, {"2147483648", false}, {"4294967297", false}, {"01", false},
        {"+1", false},        {"-1", false},        {"1x", false},         {"", false},
    };
    for (const NameCase& c : cases) {
        TScriptedFileCalls calls;
        const auto error = Caught<EInOutError>([&] { WriteCodeFile("/proc/self/fd/" + c.name, "new", calls); });
        ASSERT_TRUE(error) << testing::PrintToString(c);
        EXPECT_EQ(error->ErrorCode, EBADF) << testing::PrintToString(c);
        const bool dupTried = std::find(calls.Log.begin(), calls.Log.end(), "dup") != calls.Log.end();
        EXPECT_EQ(dupTried, c.dupTried) << testing::PrintToString(c);
        EXPECT_EQ(calls.Log.size(), c.dupTried ? 1u : 0u) << testing::PrintToString(c);
    }
}

TEST(DescriptorTarget, DescriptorZeroIsANumberToo) {
    EXPECT_EQ(FollowLinks("/dev/fd/0").Descriptor, 0);
    EXPECT_EQ(FollowLinks("/dev/stdout").Descriptor, 1);
    EXPECT_EQ(FollowLinks("/dev/fd/10").Descriptor, 10);
    EXPECT_EQ(FollowLinks("/dev/null").Descriptor, std::nullopt);
}

}  // namespace
}  // namespace tovelka::test
