#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tovelka::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFileError = 1,
    ExitUsageError = 2,
    ExitInvalidCode = 3,
};

// The whole command line tool: args without the program name.
int RunTovelkaGen(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace tovelka::cli
