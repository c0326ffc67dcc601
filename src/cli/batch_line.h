#pragma once

#include "formats/format.h"

#include <optional>
#include <string>
#include <string_view>

namespace tovelka::cli {

// One code of a batch: "[NAME:] ROW ROW ...", rows as on the command line,
// separated by blanks. A name is any text without control characters and
// without a blank at either end; one that holds ":" or begins with a
// double quote or "#" is written in double quotes, a quote inside it
// doubled: "16:9": 0,12.
struct TBatchCode {
    std::optional<std::string> Name;
    std::string_view RowsText;  // within the line
};

// Whether a line holds a code: it is neither blank nor a comment ("#"
// first). Every such line counts as a code, whether it converts or not.
bool HoldsACode(std::string_view line);

// The code of a line that holds one. Throws UsageError for a malformed
// name; the rows are read by TBatchRows.
TBatchCode ParseBatchLine(std::string_view line);

// The rows of a batch line, read again each time they are walked, so a
// line of very many rows is never held as rows. Throws UsageError for a
// malformed row and EConvertError for a number that is not valid.
class TBatchRows : public formats::TRowSequence {
public:
    explicit TBatchRows(std::string_view text) : text_(text) {}
    void ForEach(const std::function<void(const TCodeRow&)>& visit) const override;

private:
    std::string_view text_;
};

// The name as a batch line writes it, so that --batch reads back the same
// name: quoted where the rules above ask for it. Bytes that are no
// printable text (which a batch name cannot hold) are written as "\xHH".
std::string BatchNameText(std::string_view name);

}  // namespace tovelka::cli
