#include "cli/generate_command.h"

#include "cli/code_outputs.h"
#include "cli/code_text.h"
#include "cli/messages.h"
#include "cli/row_argument.h"
#include "cli/row_warnings.h"
#include "cli/settings_file_check.h"
#include "cli/text_output.h"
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

// A code line in one of the two layouts can be longer than is good to hold
// at once, so it goes out row by row, to the text output and the files.
void WriteCodeLine(const GenOptions& options, int layout, const std::vector<TCodeRow>& rows, TTextOutput& text) {
    TCodeOutputs outputs(options.BinaryPath, options.AsciiPath, layout);
    const int pairs = CodeLinePairTotal(rows);
    std::string piece = options.Repeat ? ProntoRepeatHeader(pairs) : CodeLineHeader(layout, pairs);
    const auto passOn = [&] {
        text.Write(piece);
        outputs.Write(piece);
        piece.clear();
    };
    for (const TCodeRow& row : rows) {
        AppendCodeLineRow(piece, layout, row);
        if (piece.size() >= PieceBytes) passOn();
    }
    passOn();
    text.Write("\n");
    text.Commit();
    outputs.Commit();
}

}  // namespace

int RunGenerate(const GenOptions& options, const TInputLimits& limits, std::ostream& out, TMessages& messages) {
    TOutputFormat format = options.Format;
    int layout = LayoutOf(format);
    std::vector<TCodeRow> rows;
    if (options.SettingsPath) {
        // The window starts from its initial values without a settings file; here a
        // missing file is far more likely a mistyped name, so say so.
        CheckSettingsFile(*options.SettingsPath, limits.MaxLineBytes);
        const TParameterSettings settings = LoadParameterSettings(*options.SettingsPath);
        if (!options.FormatGiven) {
            layout = settings.FormatIndex;
            format = layout == cfInternal ? TOutputFormat::Internal : TOutputFormat::Pronto;
        }
        rows = ConvertRows(settings.Rows);
    } else {
        rows = RowsOfArguments(options.Positional);
    }
    if (options.Repeat && layout != cfPronto)
        throw ECodeRefused{"--repeat needs the pronto layout, and the settings file chooses another"};
    if (layout == cfPronto) CheckProntoPairCount(rows);
    const std::size_t warnings = WarnAboutRows(rows, format, layout, "", messages);

    TTextOutput text(options.OutputPath, out);
    if (LayoutOf(format) >= 0) {
        WriteCodeLine(options, layout, rows, text);
    } else {
        TCodeTextWriter writer(format, layout, options.Repeat);
        text.Write(writer.Begin());
        text.Write(writer.Code("CODE_1", rows));
        text.Write(writer.End());
        text.Commit();
    }
    return warnings > 0 ? ExitWithWarnings : ExitSuccess;
}

}  // namespace tovelka::cli
