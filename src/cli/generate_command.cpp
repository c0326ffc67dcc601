#include "cli/generate_command.h"

#include "cli/code_outputs.h"
#include "cli/code_writing.h"
#include "cli/messages.h"
#include "cli/row_argument.h"
#include "cli/settings_file_check.h"
#include "cli/text_output.h"
#include "codegen/code_line.h"
#include "formats/code_lines.h"
#include "settings/parameter_settings.h"

#include <string>
#include <vector>

namespace tovelka::cli {
namespace {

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

}  // namespace

int RunGenerate(const GenOptions& options, const TInputLimits& limits, std::ostream& out, TMessages& messages) {
    const formats::TFormat* format = options.Format;
    std::vector<TCodeRow> rows;
    if (options.SettingsPath) {
        // The window starts from its initial values without a settings file; here a
        // missing file is far more likely a mistyped name, so say so.
        CheckSettingsFile(*options.SettingsPath, limits.MaxLineBytes);
        const TParameterSettings settings = LoadParameterSettings(*options.SettingsPath);
        // The layout is the file's, as the window shows it, unless --format
        // names another kind of format.
        if (format->CodeLine) format = &formats::CodeLineFormatOfLayout(settings.FormatIndex);
        rows = ConvertRows(settings.Rows);
    } else {
        rows = RowsOfArguments(options.Positional);
    }
    if (options.Repeat && !format->TakesRepeat)
        throw ECodeRefused{"--repeat needs the pronto layout, and the settings file chooses another"};

    const std::unique_ptr<formats::TCodeWriter> writer = format->MakeWriter({.Repeat = options.Repeat});
    const formats::TRowSpan sequence(rows);
    writer->Check("CODE_1", sequence);  // before any file is opened

    TTextOutput text(options.OutputPath, out);
    std::optional<TCodeOutputs> files;
    if (format->CodeLine) files.emplace(options.BinaryPath, options.AsciiPath, format->Layout);
    TOutputSink sink(text, files ? &*files : nullptr);
    writer->Begin(sink);
    const int status = WriteCode(*writer, *format, "CODE_1", sequence, "", sink, messages);
    writer->End(sink);
    text.Commit();
    if (files) files->Commit();
    return status;
}

}  // namespace tovelka::cli
