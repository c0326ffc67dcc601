#pragma once

#include "codegen/code_line.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka::cli {

// One code of a batch: "[NAME:] ROW ROW ...", rows as on the command line,
// separated by blanks.
struct TBatchCode {
    std::optional<std::string> Name;
    std::vector<TRowTexts> Rows;
};

// nullopt for a line that holds no code: blank, or a comment ("#" first).
// A name is letters, digits and "_.+-", so that every format can carry it.
// Throws UsageError for a malformed name or row.
std::optional<TBatchCode> ParseBatchLine(std::string_view line);

}  // namespace tovelka::cli
