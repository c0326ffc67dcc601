/*
 * Sends a format's text to the text output and, when given, the code files, and runs one code
 * through its writer while counting warnings.
 */
#include "cli/code_writing.h"

#include "cli/code_outputs.h"
#include "cli/messages.h"
#include "cli/row_warnings.h"
#include "cli/text_output.h"
#include "cli/tovelka_gen.h"

namespace tovelka::cli {

void TOutputSink::Write(std::string_view text) {
    text_.Write(text);
    // The files hold the code line alone: its line end is the text's.
    if (files_ && text.ends_with('\n')) text.remove_suffix(1);
    // A piece that was only the line feed gives the files nothing.
    if (files_ && !text.empty()) files_->Write(text);
}

int WriteCode(formats::TCodeWriter& writer, const formats::TFormat& format, std::string_view name,
              const formats::TRowSequence& rows, const std::string& where, formats::TTextSink& out,
              TMessages& messages) {
    writer.Check(name, rows);
    std::size_t warnings = WarnAboutRows(rows, format, where, messages);
    // A code with no frame counts as one more warning, so the result becomes ExitWithWarnings.
    if (writer.Code(name, rows, out).NoFrame) {
        messages.Print(where + "warning: code '" + std::string(name) + "' has no frame; it is written as a comment");
        ++warnings;
    }
    return warnings > 0 ? ExitWithWarnings : ExitSuccess;
}

}  // namespace tovelka::cli
