/*
 * Runs tovelka-gen for the tests and returns its exit status, stdout and stderr in a ToolRun.
 * There are two ways to run it: as a child started by posix_spawn, with its standard streams
 * opened on files in a temporary folder, or as a direct call to cli::RunTovelkaGen over string
 * streams. The spawned path reads the output files only after waitpid returns, so the folder must
 * outlive the child.
 */
#include "run_tool.h"

#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tovelka::test {

pid_t SpawnTovelkaGen(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions) {
    // The compiled-in path is both argv[0] and the file posix_spawn runs, since argv[0] is passed
    // as the path.
    std::vector<std::string> argvStrings{TOVELKA_GEN_PATH};
    argvStrings.insert(argvStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The char pointers point into argvStrings, so that vector must not change or go away before
    // posix_spawn returns.
    for (std::string& a : argvStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

ToolRun RunTovelkaGenProcess(const std::vector<std::string>& args, const std::string& input) {
    // Files instead of pipes: no deadlock however much the tool prints.
    const TTempFolder folder;
    const std::string inPath = folder.File("in"), outPath = folder.File("out"), errPath = folder.File("err");
    WriteFileBytes(inPath, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    const pid_t pid = SpawnTovelkaGen(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid < 0) throw std::runtime_error("cannot start tovelka-gen");

    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run;
    // A child killed by a signal has no exit code and is reported as -1.
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadFileBytes(outPath);
    run.Err = ReadFileBytes(errPath);
    return run;
}

ToolRun RunTovelkaGenInProcess(const std::vector<std::string>& args, const std::string& input,
                               const cli::TInputLimits& limits) {
    std::istringstream in(input);
    std::ostringstream out, err;
    ToolRun run;
    // No process and no files are involved; limits reach the tool unchanged.
    run.ExitStatus = cli::RunTovelkaGen(args, in, out, err, limits);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

}  // namespace tovelka::test
