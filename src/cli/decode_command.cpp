#include "cli/decode_command.h"

#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/tovelka_gen.h"
#include "codegen/rc5_decoder.h"

#include <ostream>
#include <string>

namespace tovelka::cli {
namespace {

// The form tovelka-gen takes a row in, so the output can be fed back to it.
std::string RowArgument(const TDecodedRow& row) {
    return std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
           (row.Toggle ? '1' : '0');
}

// Every line is decoded on its own: a line that fails prints nothing on
// stdout, the others still print their rows, and the exit status tells
// that something failed.
int DecodeLine(std::string_view line, std::size_t number, std::ostream& out, TMessages& messages) {
    const std::string where = "line " + std::to_string(number) + ": ";
    TDecodedLine decoded;
    try {
        decoded = DecodeCodeLine(line);
    } catch (const EDecodeError& e) {
        messages.Print(where + e.what());
        return ExitInvalidCode;
    }

    // The line is decoded in full before anything of it is printed.
    for (std::size_t r = 0; r < decoded.Rows.size(); ++r) {
        const TDecodedRow& row = decoded.Rows[r];
        const std::string which = "row " + std::to_string(r + 1) + " (token " + std::to_string(row.Token) + ")";
        if (row.Rejected) {
            messages.Print(where + "warning: " + which +
                           " is an empty row code: the generator's range check rejected that row; nothing is "
                           "printed for it");
            continue;
        }
        if (row.Saturated)
            messages.Print(where + "warning: " + which + " has a saturated lead-out (" +
                           (decoded.Format == cfPronto ? "FFFF" : "FF FF") + "); printing " +
                           std::to_string(row.Delay) +
                           " ms, the longest delay that fits, but the real delay may have been longer");
        out << RowArgument(row) << '\n';
    }
    return ExitSuccess;
}

}  // namespace

int RunDecode(TLineReader& lines, std::ostream& out, TMessages& messages) {
    int status = ExitSuccess;
    for (std::string line; lines.Next(line);) {
        if (DecodeLine(line, lines.LineNumber(), out, messages) != ExitSuccess) status = ExitInvalidCode;
    }
    return status;
}

int RunDecode(std::string_view line, std::ostream& out, TMessages& messages) {
    return DecodeLine(line, 1, out, messages);
}

}  // namespace tovelka::cli
