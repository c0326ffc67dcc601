#include "cli/decode_command.h"

#include "cli/tovelka_gen.h"
#include "codegen/rc5_decoder.h"

#include <ostream>

namespace tovelka::cli {
namespace {

// The form tovelka-gen takes a row in, so the output can be fed back to it.
std::string RowArgument(const TDecodedRow& row) {
    return std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
           (row.Toggle ? '1' : '0');
}

}  // namespace

int RunDecode(const std::vector<std::string>& codeLines, std::ostream& out, std::ostream& err) {
    // Every line is decoded on its own: a line that fails prints nothing on
    // stdout, the others still print their rows, and the exit status tells
    // that something failed.
    int status = ExitSuccess;
    for (std::size_t i = 0; i < codeLines.size(); ++i) {
        const std::string where = "tovelka-gen: line " + std::to_string(i + 1) + ": ";
        TDecodedLine decoded;
        try {
            decoded = DecodeCodeLine(codeLines[i]);
        } catch (const EDecodeError& e) {
            err << where << e.what() << '\n';
            status = ExitInvalidCode;
            continue;
        }

        // The line decoded in full before anything of it is printed.
        std::string rows;
        for (std::size_t r = 0; r < decoded.Rows.size(); ++r) {
            const TDecodedRow& row = decoded.Rows[r];
            const std::string which = "row " + std::to_string(r + 1) + " (token " + std::to_string(row.Token) + ")";
            if (row.Rejected) {
                err << where << "warning: " << which
                    << " is an empty row code: the generator's range check rejected that row; nothing is printed "
                       "for it\n";
                continue;
            }
            if (row.Saturated)
                err << where << "warning: " << which << " has a saturated lead-out ("
                    << (decoded.Format == cfPronto ? "FFFF" : "FF FF") << "); printing " << row.Delay
                    << " ms, the longest delay that fits, but the real delay may have been longer\n";
            rows += RowArgument(row) + '\n';
        }
        out << rows;
    }
    return status;
}

}  // namespace tovelka::cli
