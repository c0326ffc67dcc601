#include "cli/generate_command.h"

#include "cli/code_outputs.h"
#include "cli/messages.h"
#include "cli/row_argument.h"
#include "cli/settings_file_check.h"
#include "codegen/code_line.h"
#include "codegen/code_line_pieces.h"
#include "codegen/rc5_encoder.h"
#include "settings/parameter_settings.h"

#include <ostream>
#include <string>
#include <vector>

namespace tovelka::cli {
namespace {

// Pieces of the line are passed on once they reach this size.
constexpr std::size_t PieceBytes = 64 * 1024;

std::vector<TCodeRow> RowsOfArguments(const std::vector<std::string>& arguments) {
    // A malformed row is reported before any number is converted; the texts
    // are not kept, as there may be very many rows.
    for (const std::string& argument : arguments) ParseRowArgument(argument);
    std::vector<TCodeRow> rows;
    rows.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        const TRowTexts texts = ParseRowArgument(argument);
        rows.push_back(ConvertRows({&texts, 1}).front());
    }
    return rows;
}

// Rows the encoder rejects still count in the line (as an empty row code);
// say which value made the difference.
void WarnAboutRejectedRows(const std::vector<TCodeRow>& rows, TMessages& messages) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TCodeRow& row = rows[i];
        if (!row.Enabled) continue;
        auto warn = [&](const char* what, unsigned value, unsigned max) {
            messages.Print("warning: row " + std::to_string(i + 1) + ": " + what + ' ' + std::to_string(value) +
                           " is out of range (0 to " + std::to_string(max) + "); the row gives no code");
        };
        if (row.System > MaxSystem) warn("system", row.System, MaxSystem);
        if (row.Command > MaxCommand) warn("command", row.Command, MaxCommand);
        if (row.Delay > MaxDelay) warn("delay", row.Delay, MaxDelay);
    }
}

}  // namespace

int RunGenerate(const GenOptions& options, const TInputLimits& limits, std::ostream& out, TMessages& messages) {
    int format = options.Format;
    std::vector<TCodeRow> rows;
    if (options.SettingsPath) {
        // The window starts from its initial values without a settings file; here a
        // missing file is far more likely a mistyped name, so say so.
        CheckSettingsFile(*options.SettingsPath, limits.MaxLineBytes);
        const TParameterSettings settings = LoadParameterSettings(*options.SettingsPath);
        format = settings.FormatIndex;
        rows = ConvertRows(settings.Rows);
    } else {
        rows = RowsOfArguments(options.Positional);
    }
    WarnAboutRejectedRows(rows, messages);

    TCodeOutputs outputs(options.BinaryPath, options.AsciiPath, format);
    std::string piece = CodeLineHeader(format, CodeLinePairTotal(rows));
    const auto passOn = [&] {
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        outputs.Write(piece);
        piece.clear();
    };
    for (const TCodeRow& row : rows) {
        AppendCodeLineRow(piece, format, row);
        if (piece.size() >= PieceBytes) passOn();
    }
    passOn();
    out << '\n';
    outputs.Commit();
    return ExitSuccess;
}

}  // namespace tovelka::cli
