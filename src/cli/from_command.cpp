#include "cli/from_command.h"

#include "cli/code_outputs.h"
#include "cli/line_reader.h"
#include "cli/text_source.h"

#include <memory>
#include <string>

namespace tovelka::cli {

int RunFrom(const GenOptions& options, const TInputLimits& limits, std::istream& in) {
    const std::unique_ptr<TTextSource> source = OpenTextSource(*options.FromPath, in);
    TLineReader lines(*source, limits.MaxLineBytes);
    TCodeOutputs outputs(options.BinaryPath, options.AsciiPath, options.Format->Layout);
    // Each line is a piece of its own: tokens never run across a line end.
    for (std::string line; lines.Next(line);) outputs.Write(line);
    outputs.Commit();
    return ExitSuccess;
}

}  // namespace tovelka::cli
