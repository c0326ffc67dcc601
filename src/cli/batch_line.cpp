#include "cli/batch_line.h"

#include "cli/command_line.h"
#include "cli/row_argument.h"

#include <algorithm>
#include <cctype>

namespace tovelka::cli {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' || c == '-';
}

}  // namespace

bool HoldsACode(std::string_view line) {
    line = Trimmed(line);
    return !line.empty() && line.front() != '#';
}

TBatchCode ParseBatchLine(std::string_view line) {
    line = Trimmed(line);

    TBatchCode code;
    if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        const std::string_view name = Trimmed(line.substr(0, colon));
        if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameCharacter))
            throw UsageError{"name '" + std::string(name) +
                             "' is not a code name (letters, digits and \"_.+-\", at least one)"};
        code.Name = std::string(name);
        line = line.substr(colon + 1);
    }
    for (std::size_t start = 0; start < line.size();) {
        while (start < line.size() && IsBlank(line[start])) ++start;
        std::size_t end = start;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        if (end > start) code.Rows.push_back(ParseRowArgument(std::string(line.substr(start, end - start))));
        start = end;
    }
    return code;
}

}  // namespace tovelka::cli
