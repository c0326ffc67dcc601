/*
 * Turns a batch text into codes of one format. RunBatch reads lines with the line-length limit,
 * skips blank and comment lines, parses each code line with ParseBatchLine, and checks it with
 * LineRefusal and, for formats whose names must differ, the name map. It then hands the rows to
 * WriteCode on one writer shared by all lines. Begin comes before the first code, and End and
 * Commit come after the last. A failed line adds only an error message and a worse status, and
 * later lines still write.
 */
#include "cli/batch_command.h"

#include "cli/batch_line.h"
#include "cli/code_writing.h"
#include "cli/line_reader.h"
#include "cli/messages.h"
#include "cli/text_output.h"
#include "cli/text_source.h"
#include "codegen/errors.h"
#include "text/display_message.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace tovelka::cli {
namespace {

// "a lirc", "an arduino".
std::string WithArticle(std::string_view word) {
    // "lirc" starts with l, so it gives "a lirc"; an empty word gives "a ".
    const bool vowel = !word.empty() && std::string_view("aeiou").find(word.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(word);
}

// Why a batch line gives no code, or nothing when it can be written.
std::optional<std::string> LineRefusal(const TBatchCode& code, const std::string& name,
                                       const formats::TFormat& format) {
    // Every row is converted once before anything of the line is written.
    TBatchRows(code.RowsText).ForEach([](const TCodeRow&) {});
    // Names.Refusal may be empty; a set one returns the reason a name cannot be written, and that
    // reason becomes the line's error.
    if (format.Names.Refusal)
        if (const std::optional<std::string> rule = format.Names.Refusal(name))
            return "name '" + name + "' cannot be written in " + std::string(format.Name) + ": " + *rule;
    return std::nullopt;
}

}  // namespace

int RunBatch(const GenOptions& options, const TInputLimits& limits, std::istream& in, std::ostream& out,
             TMessages& messages) {
    const std::unique_ptr<TTextSource> source = OpenTextSource(*options.BatchPath, in);
    TLineReader lines(*source, limits.MaxLineBytes);
    const formats::TFormat& format = *options.Format;
    const std::unique_ptr<formats::TCodeWriter> writer = format.MakeWriter({.Repeat = options.Repeat});
    TTextOutput text(options.OutputPath, out);
    TOutputSink sink(text);
    writer->Begin(sink);

    int status = ExitSuccess;
    std::size_t codeNumber = 0;
    std::unordered_map<std::string, std::size_t> nameLines;  // for formats whose names must differ
    for (std::string line; lines.Next(line);) {
        if (!HoldsACode(line)) continue;
        ++codeNumber;
        const std::string where = "line " + std::to_string(lines.LineNumber()) + ": ";
        std::optional<std::string> error;
        // Only the three per-line exception types below are caught; any other, such as a read or
        // output error, leaves RunBatch without End or Commit.
        try {
            const TBatchCode code = ParseBatchLine(line);
            // codeNumber counts every code line, failed ones too, so an unnamed third code line is
            // CODE_3.
            const std::string name = code.Name.value_or("CODE_" + std::to_string(codeNumber));
            error = LineRefusal(code, name, format);
            if (!error && format.Names.Unique)
                if (const auto named = nameLines.find(name); named != nameLines.end())
                    error = "name '" + name + "' is already used on line " + std::to_string(named->second) + "; " +
                            WithArticle(format.Name) + " file holds each name once";
            if (!error) {
                // WriteCode may report warnings; WorseStatus keeps the more severe of the two
                // statuses.
                status = WorseStatus(
                    status, WriteCode(*writer, format, name, TBatchRows(code.RowsText), where, sink, messages));
                // A name is entered only after its code is written, so a refused line does not
                // block a later line with the same name.
                if (format.Names.Unique) nameLines.emplace(name, lines.LineNumber());
            }
        } catch (const UsageError& e) {
            error = e.Message;
        } catch (const EConvertError& e) {
            error = MessageForDisplay(e.Message());
        } catch (const formats::EFormatRefused& e) {
            error = e.Message();
        }
        if (error) {
            messages.Print(where + *error);
            // A failed line makes the run's result at least ExitUsageError, but the loop goes on.
            status = WorseStatus(status, ExitUsageError);
        }
    }
    writer->End(sink);
    text.Commit();
    return status;
}

}  // namespace tovelka::cli
