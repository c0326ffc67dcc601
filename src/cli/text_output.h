#pragma once

#include "cli/code_outputs.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tovelka::cli {

// Where tovelka-gen's text goes: standard output (no path, or "-"), or the
// file of -o, which gets the text unchanged as an ASCII code file does (see
// TCodeOutputs): it replaces the old file in one step at Commit(), and
// without a Commit() the old file stays. A device, a pipe or a descriptor
// such as /dev/stdout gets the text as a stream, in buffers rather than a
// byte per write.
//
// Throws EInOutError whose message names the path, the reason and the
// classic message: "cannot write 'x/y.txt': No such file or directory
// (Invalid filename.)".
class TTextOutput {
public:
    TTextOutput(const std::optional<std::string>& path, std::ostream& out);

    void Write(std::string_view text);
    void Commit();

private:
    template <class TStep>
    void Guarded(TStep&& step);

    std::ostream& out_;
    std::string path_;
    std::optional<TCodeOutputs> file_;
};

}  // namespace tovelka::cli
