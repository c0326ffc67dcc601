#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace tovelka::cli {

class TLineReader;
class TMessages;

// --decode: prints one SYSTEM,COMMAND,DELAY,TOGGLE line per frame of each
// code line, each line's rows as soon as that line is read. A line that is
// not a valid code prints nothing and an error; the others still print.
// Returns the exit status (ExitSuccess or ExitInvalidCode); throws
// EReadError when the lines cannot be read.
int RunDecode(TLineReader& lines, std::ostream& out, TMessages& messages);

// The same for a single code line, numbered as line 1.
int RunDecode(std::string_view line, std::ostream& out, TMessages& messages);

}  // namespace tovelka::cli
