#pragma once

#include "cli/code_outputs.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tovelka::cli {

// Where tovelka-gen's text goes: standard output, or the file of -o, which
// gets the text unchanged as an ASCII code file does (see TCodeOutputs): it
// replaces the old file in one step at Commit(), and without a Commit() the
// old file stays. Throws EInOutError.
class TTextOutput {
public:
    TTextOutput(const std::optional<std::string>& path, std::ostream& out);

    void Write(std::string_view text);
    void Commit();

private:
    std::ostream& out_;
    std::optional<TCodeOutputs> file_;
};

}  // namespace tovelka::cli
