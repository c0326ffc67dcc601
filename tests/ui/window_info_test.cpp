// tovelka --help and --version, run as the real executable with no display
// at all: they print and exit 0 before Qt starts.
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace tovelka::test {
namespace {

// Runs the tovelka executable in a minimal environment, captures its standard output in a
// temporary file and checks that the help and version options print and exit with status 0. Each
// parameterized case compares the start of the output with an expected prefix, and the version
// cases must match the version line exactly. A separate test checks that the help text names
// several items.
struct WindowRun {
    int ExitStatus = -1;
    std::string Out;
};

// No DISPLAY and the X11 platform forced: starting Qt would fail at once.
WindowRun RunWithoutDisplay(std::vector<std::string> args) {
    // The folder holds the output file and also serves as HOME, so the child does not see the
    // user's own home.
    const TTempFolder folder;
    const std::string outPath = folder.File("out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output goes to a freshly truncated file and standard error is discarded.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    args.insert(args.begin(), TOVELKA_PATH);
    std::vector<char*> argv;
    // argv points into the strings of the by-value args, which stay alive until the spawn is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string platform = "QT_QPA_PLATFORM=xcb", home = "HOME=" + folder.Path().string();
    // This array replaces the whole environment, so DISPLAY is absent.
    char* env[] = {platform.data(), home.data(), nullptr};

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) ADD_FAILURE() << "cannot start tovelka";
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    WindowRun run;
    // The status stays -1 if spawning failed or the child did not exit normally, so the
    // expectation of 0 fails.
    run.ExitStatus = spawned == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadFileBytes(outPath);
    return run;
}

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string outStart;
};

const std::string Version = "tovelka " TOVELKA_VERSION "\n";

const Case Cases[] = {
    {"Version", {"--version"}, Version},
    {"VersionAfterAQtOption", {"-style", "fusion", "--version"}, Version},
    {"Help", {"--help"}, "Usage: tovelka "},
    {"ShortHelp", {"-h"}, "Usage: tovelka "},
    {"HelpOutranksVersion", {"--version", "--help"}, "Usage: tovelka "},
};

class WindowInfo : public ::testing::TestWithParam<Case> {};

TEST_P(WindowInfo, PrintsAndExitsWithoutADisplay) {
    const Case& c = GetParam();
    const WindowRun run = RunWithoutDisplay(c.args);
    EXPECT_EQ(run.ExitStatus, 0);
    // substr clamps to the output length, so short output fails the comparison.
    EXPECT_EQ(run.Out.substr(0, c.outStart.size()), c.outStart);
    if (c.outStart == Version) {
        EXPECT_EQ(run.Out, Version);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, WindowInfo, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowHelp, NamesTheSettingsFileAndTheCommandLineTool) {
    const std::string help = RunWithoutDisplay({"--help"}).Out;
    for (const char* part : {"--version", "TOVELKA.INI", "tovelka-gen", "man tovelka"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace tovelka::test
