// tovelka --serve-clipboard refuses an input that is not one whole text, and
// so never serves a text its writer cut short. It decides before Qt starts,
// so no display is needed.
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

namespace tovelka::test {
namespace {

// The exit status of the server run on input, with no display at all.
int ServeWithoutDisplay(const std::string& input) {
    const TTempFolder folder;
    const std::string inputPath = folder.File("input");
    WriteFileBytes(inputPath, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    std::string path = TOVELKA_PATH, option = "--serve-clipboard";
    char* argv[] = {path.data(), option.data(), nullptr};
    std::string platform = "QT_QPA_PLATFORM=xcb", home = "HOME=" + folder.Path().string();
    char* env[] = {platform.data(), home.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    const char* name;
    std::string input;
    int exitStatus;
};

const Case Cases[] = {
    {"cut short", "31\r\n0000 0070 000D", 1},
    {"longer than said", "2\nabc", 1},
    {"no length", "0000 0070\r\n", 1},
    {"a length with no line feed", "12", 1},
    {"a length that is not a number", "-3\nabc", 1},
    {"nothing at all", "", 1},
    {"an empty text: nothing to serve", "0\n", 0},
};

TEST(ClipboardServerTest, RefusesAnythingButOneWholeText) {
    for (const Case& c : Cases) EXPECT_EQ(ServeWithoutDisplay(c.input), c.exitStatus) << c.name;
}

}  // namespace
}  // namespace tovelka::test
