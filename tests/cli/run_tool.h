#pragma once

// Runs tovelka-gen, as the real executable or in this process, and captures
// what it printed.

#include "cli/tovelka_gen.h"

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

// The same through RunTovelkaGen, with limits of the test's choosing.
ToolRun RunTovelkaGenInProcess(const std::vector<std::string>& args, const std::string& input = {},
                               const cli::TInputLimits& limits = {});

}  // namespace tovelka::test
