#pragma once

// Runs tovelka-gen, as the real executable or in this process, and captures
// what it printed.

#include "cli/tovelka_gen.h"

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace tovelka::test {

struct ToolRun {
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// args without the program name; input is fed to standard input. Throws
// std::runtime_error when the executable cannot be started; a run ended by
// a signal has the exit status -1.
ToolRun RunTovelkaGenProcess(const std::vector<std::string>& args, const std::string& input = {});

// Starts the real executable with args, its standard streams as actions
// say; returns its process id, or -1 when it could not start.
pid_t SpawnTovelkaGen(const std::vector<std::string>& args, const posix_spawn_file_actions_t& actions);

// The same through RunTovelkaGen, with limits of the test's choosing.
ToolRun RunTovelkaGenInProcess(const std::vector<std::string>& args, const std::string& input = {},
                               const cli::TInputLimits& limits = {});

}  // namespace tovelka::test
