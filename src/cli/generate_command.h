#pragma once

#include "cli/command_line.h"
#include "cli/tovelka_gen.h"

#include <iosfwd>

namespace tovelka::cli {

class TMessages;

// Rows from the command line or from a settings file: prints the code line
// and a newline, and writes the requested files, row by row as the rows
// are encoded. Every row is converted before anything is printed or any
// file is opened. Returns ExitSuccess; throws UsageError, EConvertError,
// EReadError (the settings file) or EInOutError (the files).
int RunGenerate(const GenOptions& options, const TInputLimits& limits, std::ostream& out, TMessages& messages);

}  // namespace tovelka::cli
