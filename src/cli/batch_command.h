#pragma once

#include "cli/command_line.h"
#include "cli/tovelka_gen.h"

#include <iosfwd>

namespace tovelka::cli {

class TMessages;

// --batch: one code for every code line of the batch text, in input order,
// in the chosen format (one file for all codes in lirc and flipper). A line
// that does not convert gives nothing and an error naming it; the others
// still give their codes. Returns ExitSuccess, ExitWithWarnings or
// ExitUsageError (a line failed); throws EReadError (the batch text) or
// EInOutError (the -o file).
int RunBatch(const GenOptions& options, const TInputLimits& limits, std::istream& in, std::ostream& out,
             TMessages& messages);

}  // namespace tovelka::cli
