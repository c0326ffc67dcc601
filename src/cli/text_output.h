#pragma once

#include "export/code_file.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace tovelka::cli {

// Where tovelka-gen's text goes: standard output, or the file of -o. The
// file is written to a temporary file beside it and replaces it in one step
// at Commit() (see TCodeFile); without a Commit() the old file stays.
// Throws EInOutError.
class TTextOutput {
public:
    TTextOutput(const std::optional<std::string>& path, std::ostream& out);

    void Write(std::string_view text);
    void Commit();

private:
    std::ostream& out_;
    std::optional<TCodeFile> file_;
    std::string pending_;  // gathered so a file gets few, large writes
};

}  // namespace tovelka::cli
