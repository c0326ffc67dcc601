#include "cli/batch_command.h"

#include "cli/batch_line.h"
#include "cli/code_text.h"
#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/row_warnings.h"
#include "cli/text_output.h"
#include "cli/text_source.h"
#include "codegen/errors.h"
#include "text/display_message.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tovelka::cli {
namespace {

// One code line made into its rows and its name, or an error message.
struct TBatchEntry {
    std::string Name;
    std::vector<TCodeRow> Rows;
};

TBatchEntry ConvertEntry(const TBatchCode& code, std::size_t codeNumber, bool pronto) {
    TBatchEntry entry;
    entry.Name = code.Name.value_or("CODE_" + std::to_string(codeNumber));
    entry.Rows = ConvertRows(code.Rows);
    if (pronto) CheckProntoPairCount(entry.Rows);
    return entry;
}

}  // namespace

int RunBatch(const GenOptions& options, const TInputLimits& limits, std::istream& in, std::ostream& out,
             TMessages& messages) {
    const std::unique_ptr<TTextSource> source = OpenTextSource(*options.BatchPath, in);
    TLineReader lines(*source, limits.MaxLineBytes);
    const int layout = LayoutOf(options.Format);
    TCodeTextWriter writer(options.Format, layout, options.Repeat);
    TTextOutput text(options.OutputPath, out);
    text.Write(writer.Begin());

    int status = ExitSuccess;
    std::size_t codeNumber = 0;
    std::unordered_map<std::string, std::size_t> nameLines;
    for (std::string line; lines.Next(line);) {
        if (!HoldsACode(line)) continue;
        ++codeNumber;
        const std::string where = "line " + std::to_string(lines.LineNumber()) + ": ";
        TBatchEntry entry;
        std::optional<std::string> error;
        try {
            entry = ConvertEntry(ParseBatchLine(line), codeNumber, layout == cfPronto);
            const auto [named, fresh] = nameLines.try_emplace(entry.Name, lines.LineNumber());
            if (!fresh) error = "name '" + entry.Name + "' is already used on line " + std::to_string(named->second);
        } catch (const UsageError& e) {
            error = e.Message;
        } catch (const EConvertError& e) {
            error = MessageForDisplay(e.what());
        } catch (const ECodeRefused& e) {
            error = e.Message;
        }
        if (error) {
            messages.Print(where + *error);
            status = WorseStatus(status, ExitUsageError);
            continue;
        }
        if (WarnAboutRows(entry.Rows, options.Format, layout, where, messages) > 0)
            status = WorseStatus(status, ExitWithWarnings);
        text.Write(writer.Code(entry.Name, entry.Rows));
    }
    text.Write(writer.End());
    text.Commit();
    return status;
}

}  // namespace tovelka::cli
