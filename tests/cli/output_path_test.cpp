// tovelka-gen -o where it meets the shell: "-", /dev/stdout and the other
// paths to an open descriptor, pipes and devices, what its errors say, and
// links planted in a shared folder.
#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>


namespace tovelka::test {
namespace {

namespace fs = std::filesystem;

std::string Generated(const std::vector<std::string>& args, const std::string& input = {}) {
    return RunTovelkaGenInProcess(args, input).Out;
}

// Runs the real tovelka-gen with its standard output on stdoutFd, as a shell
// would for `>> log` or `| reader`; standard error goes to *err.
int RunWithStandardOutput(const std::vector<std::string>& args, int stdoutFd, std::string* err) {
    const TTempFolder folder;
    const std::string errPath = folder.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = SpawnTovelkaGen(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    *err = ReadFileBytes(errPath);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TovelkaGenOutputPath, DashIsStandardOutput) {
    const ToolRun run = RunTovelkaGenInProcess({"-o", "-", "0,12"});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, Generated({"0,12"}));
    EXPECT_FALSE(fs::exists("-"));

    const ToolRun batch = RunTovelkaGenInProcess({"--format", "lirc", "--batch", "-", "-o", "-"}, "0,12\n");
    EXPECT_EQ(batch.ExitStatus, 0) << batch.Err;
    EXPECT_EQ(batch.Out, Generated({"--format", "lirc", "0,12"}));
}

// `tovelka-gen -o /dev/stdout 0,12 >> log` appends to log, as the shell
// asked, under every name of standard output.
TEST(TovelkaGenOutputPath, PathsToStandardOutputAppendWhereTheShellSaysSo) {
    TTempFolder folder;
    fs::create_symlink("/dev/stdout", folder.File("out-link"));
    const std::string log = folder.File("log");
    WriteFileBytes(log, "earlier\n");
    const std::string code = Generated({"0,12"});
    std::string expected = "earlier\n";
    for (const std::string& path : {std::string("/dev/stdout"), std::string("/dev/fd/1"),
                                    std::string("/proc/self/fd/1"), folder.File("out-link")}) {
        const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        ASSERT_GE(appending, 0);
        std::string err;
        EXPECT_EQ(RunWithStandardOutput({"-o", path, "0,12"}, appending, &err), 0) << path << ": " << err;
        ::close(appending);
        expected += code;
        EXPECT_EQ(ReadFileBytes(log), expected) << path;
    }
    EXPECT_TRUE(fs::is_symlink(folder.File("out-link")));
}

TEST(TovelkaGenOutputPath, StandardOutputMayBeAPipe) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::string received;
    std::thread reading([&] {
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) received.append(buffer, count);
    });
    std::string err;
    const int status = RunWithStandardOutput({"--format", "mode2", "-o", "/dev/stdout", "0,12"}, ends[1], &err);
    ::close(ends[1]);
    reading.join();
    ::close(ends[0]);
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(received, Generated({"--format", "mode2", "0,12"}));
}

// A pipe in packet mode hands every write to the reader as a read of its
// own (up to 4096 bytes a packet), so the reads count the writes: text goes
// out in buffers, not a byte at a time.
TEST(TovelkaGenOutputPath, TextGoesToAStreamInBuffers) {
    std::string batch;
    for (int i = 0; i < 40; ++i) batch += "0,12 0,13 0,14 0,15\n";
    const std::string expected = Generated({"--format", "internal", "--batch", "-"}, batch);
    ASSERT_GT(expected.size(), 100000u);

    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC | O_DIRECT), 0);
    std::string received;
    std::size_t reads = 0;
    std::thread reading([&] {
        char buffer[65536];
        ssize_t count;
        while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) {
            received.append(buffer, count);
            ++reads;
        }
    });
    const ToolRun run = RunTovelkaGenInProcess(
        {"--format", "internal", "--batch", "-", "-o", "/dev/fd/" + std::to_string(ends[1])}, batch);
    ::close(ends[1]);
    reading.join();
    ::close(ends[0]);
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(received, expected);
    EXPECT_LT(reads, expected.size() / 1000);
}

int ClosedDescriptor() {
    int fd = 900;
    while (::fcntl(fd, F_GETFD) != -1) ++fd;
    return fd;
}

// The message names the path as given and says why, then the message the
// window would show; nothing is left behind.
TEST(TovelkaGenOutputPath, ErrorsNameThePathAndTheReason) {
    TTempFolder folder;
    fs::create_directory(folder.File("folder"));
    const std::string closed = "/dev/fd/" + std::to_string(ClosedDescriptor());
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {folder.File("x/y.txt"), "No such file or directory (Invalid filename.)"},
        {folder.File("folder"), "Is a directory (File access denied.)"},
        {closed, "Bad file descriptor (I/O error 9.)"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTovelkaGenInProcess({"-o", c.path, "0,12"});
        EXPECT_EQ(run.ExitStatus, 1) << c.path;
        EXPECT_EQ(run.Err, "tovelka-gen: cannot write '" + c.path + "': " + c.message + "\n");
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(folder.File("folder")));
}

// A batch whose lines partly fail still writes the others' codes to -o,
// with exit status 2.
TEST(TovelkaGenOutputPath, ABatchWithFailingLinesWritesTheGoodCodes) {
    TTempFolder folder;
    const std::string path = folder.File("codes.txt");
    WriteFileBytes(path, "old");
    const ToolRun run = RunTovelkaGenInProcess({"--batch", "-", "-o", path}, "0,12\n0,x\n0,13\n");
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_NE(run.Err.find("line 2: "), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFileBytes(path), Generated({"0,12"}) + Generated({"0,13"}));
}

// Root writing through a link another user planted in a shared sticky
// folder such as /tmp: refused, whatever fs.protected_symlinks says.
TEST(TovelkaGenOutputPath, ALinkPlantedInASharedStickyFolderIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a link another owner needs root";
    TTempFolder folder;
    const std::string shared = folder.File("shared");
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    const std::string target = folder.File("precious.txt");
    WriteFileBytes(target, "precious");
    const std::string link = folder.File("shared/out.txt");
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), 4242, 4242), 0);

    const ToolRun run = RunTovelkaGenInProcess({"-o", link, "0,12"});
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Err, "tovelka-gen: cannot write '" + link + "': refused to follow the link '" + link +
                           "': in a sticky world-writable folder, only a link that belongs to the user or to the "
                           "folder's owner is followed (File access denied.)\n");
    EXPECT_EQ(ReadFileBytes(target), "precious");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tovelka::test
