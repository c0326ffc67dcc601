#pragma once

// Runs the real tovelka-gen executable and captures what it printed.

#include <string>
#include <vector>

namespace tovelka::testing {

struct ToolRun {
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// args without the program name; input is fed to standard input.
ToolRun RunTovelkaGenProcess(const std::vector<std::string>& args, const std::string& input = {});

}  // namespace tovelka::testing
