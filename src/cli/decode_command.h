#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace tovelka::cli {

class TLineReader;
class TMessages;

// --decode: reads codes in every format tovelka-gen writes, recognised by
// their shape, and prints their rows as SYSTEM,COMMAND,DELAY,TOGGLE:
// - code lines (Pronto, internal, raw timings), each on its own: one row per
//   output line, each line's rows as soon as that line is read; a line that
//   is not a valid code prints nothing and an error, the others still print;
// - a mode2 capture (its header lines skipped): one row per frame;
// - a lircd.conf or a Flipper signal file, read whole (at most maxTextBytes):
//   one "NAME: ROW ROW ..." line per code, as --batch takes them.
// Returns the exit status (ExitSuccess, ExitWithWarnings or
// ExitInvalidCode); throws EReadError when the input cannot be read.
int RunDecode(TLineReader& lines, std::size_t maxTextBytes, std::ostream& out, TMessages& messages);

// The same for a single code line, numbered as line 1.
int RunDecode(std::string_view line, std::ostream& out, TMessages& messages);

}  // namespace tovelka::cli
