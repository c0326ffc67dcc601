#pragma once

#include "cli/command_line.h"
#include "cli/tovelka_gen.h"

#include <iosfwd>

namespace tovelka::cli {

// --from without --decode: writes the lines of the text (the file, or in for
// "-") to the requested files, line by line as they are read; prints
// nothing. The text is opened before any file is. Returns ExitSuccess;
// throws EReadError (the text) or EInOutError (the files), and then no file
// is replaced.
int RunFrom(const GenOptions& options, const TInputLimits& limits, std::istream& in);

}  // namespace tovelka::cli
