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

// Whether a line holds a code: it is neither blank nor a comment ("#"
// first). Every such line counts as a code, whether it converts or not.
bool HoldsACode(std::string_view line);

// The code of a line that holds one. A name is letters, digits and "_.+-",
// so that every format can carry it. Throws UsageError for a malformed name
// or row.
TBatchCode ParseBatchLine(std::string_view line);

}  // namespace tovelka::cli
