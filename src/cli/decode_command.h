#pragma once

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace tovelka::cli {

class TLineReader;
class TMessages;

// --decode: reads codes in every format of the table, recognised by the
// shape of the first line that shows one, and prints their rows as
// SYSTEM,COMMAND,DELAY,TOGGLE as soon as each is read:
// - code lines (Pronto, internal, raw timings), each on its own: one row per
//   output line; a line that is not a valid code prints nothing and an
//   error, the others still print;
// - a file of codes (a mode2 capture, its header lines skipped; a
//   lircd.conf; a Flipper signal file): unnamed codes one row per line,
//   named codes one "NAME: ROW ROW ..." line each, as --batch takes them.
//   A lircd.conf or Flipper file may be at most maxTextBytes long.
// Returns the exit status (ExitSuccess, ExitWithWarnings or
// ExitInvalidCode); throws EReadError when the input cannot be read.
int RunDecode(TLineReader& lines, std::size_t maxTextBytes, std::ostream& out, TMessages& messages);

// The same for a single code line, numbered as line 1.
int RunDecode(std::string_view line, std::ostream& out, TMessages& messages);

}  // namespace tovelka::cli
