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
// Captures (raw timings, mode2, the raw codes of a lircd.conf or a Flipper
// file) are scanned for their frames (see TCaptureScanner) unless strict.
// - a file of codes (a mode2 capture, its header lines skipped; a
//   lircd.conf; a Flipper signal file): unnamed codes one row per line,
//   named codes one "NAME: ROW ROW ..." line each, as --batch takes them.
//   A lircd.conf or Flipper file may be at most MaxTextBytes long.
// Returns the exit status (ExitSuccess, ExitWithWarnings or
// ExitInvalidCode); throws EReadError when the input cannot be read.
struct TDecodeOptions {
    std::size_t MaxTextBytes = 0;
    // Captures must be frames from end to end, as our own code lines are;
    // otherwise the frames are found among what else a capture holds, and
    // what is skipped gives a warning.
    bool Strict = false;
};

int RunDecode(TLineReader& lines, const TDecodeOptions& options, std::ostream& out, TMessages& messages);

// The same for a single code line, numbered as line 1.
int RunDecode(std::string_view line, const TDecodeOptions& options, std::ostream& out, TMessages& messages);

}  // namespace tovelka::cli
