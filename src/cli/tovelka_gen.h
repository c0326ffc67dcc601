#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace tovelka::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFileError = 1,
    ExitUsageError = 2,
    ExitInvalidCode = 3,
    ExitWithWarnings = 4,  // written, but a row was left out or a lead-out saturated
};

// A code that tovelka-gen will not write (exit status 2), with why.
struct ECodeRefused {
    std::string Message;
};

// The worse of two statuses: an error outranks a warning, which outranks
// success; between errors the first stays.
int WorseStatus(int status, int other);

// The most tovelka-gen holds of its input at once: the longest line --from
// reads (a code line is decoded or converted whole) and the largest
// settings file. Anything longer is refused with exit status 1.
struct TInputLimits {
    std::size_t MaxLineBytes = std::size_t{64} << 20;
};

// The whole command line tool: args without the program name. Reads,
// prints and writes as it goes, so its memory stays within the limits above
// and a few buffers; never throws, whatever the input (running out of memory
// is a message and exit status 1). Every message on err is quoted for the
// terminal (see TMessages).
int RunTovelkaGen(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// The same with other limits, for tests and fuzzing. inputIsTerminal: in
// is a terminal, where --decode does not wait for codes it was not told of.
int RunTovelkaGen(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                  const TInputLimits& limits, bool inputIsTerminal = false);

}  // namespace tovelka::cli
