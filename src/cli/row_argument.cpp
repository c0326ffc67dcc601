/*
 * Splits a row argument at every comma and keeps the fields as texts, filling in the default delay
 * when none is given.
 */
#include "cli/row_argument.h"

#include "cli/command_line.h"

#include <vector>

namespace tovelka::cli {

TRowTexts ParseRowArgument(const std::string& argument) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = argument.find(',', start);
        // With no comma left, comma - start wraps and substr takes the rest, so "1,2," gives a
        // third, empty field.
        fields.push_back(argument.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (fields.size() < 2 || fields.size() > 4)
        throw UsageError{"row '" + argument + "' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]"};

    TRowTexts row;
    row.Enabled = true;
    row.System = fields[0];
    row.Command = fields[1];
    row.Delay = fields.size() > 2 ? fields[2] : "25";
    if (fields.size() > 3) {
        // Only the exact texts 0 and 1 pass; "01" is refused.
        if (fields[3] != "0" && fields[3] != "1") throw UsageError{"row '" + argument + "': TOGGLE must be 0 or 1"};
        row.Toggle = fields[3] == "1";
    }
    return row;
}

}  // namespace tovelka::cli
