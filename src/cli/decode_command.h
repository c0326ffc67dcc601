#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tovelka::cli {

// --decode: each entry of codeLines is one code line; prints one
// SYSTEM,COMMAND,DELAY,TOGGLE line per frame. Returns the exit status.
int RunDecode(const std::vector<std::string>& codeLines, std::ostream& out, std::ostream& err);

}  // namespace tovelka::cli
