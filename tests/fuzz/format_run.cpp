/*
 * Drives the table's formats the way tovelka-gen does, for fuzz targets. WriteCodes runs one
 * writer through Begin, then Check and Code for each code, then End, and collects the text with a
 * refusal reason and a no-frame flag per code. ReadLines and ReadText feed a reader its lines,
 * then End, and collect every code it gives through a sink. ShapeOf, PrintedCode, PrintedWarnings
 * and Message reproduce what --decode picks and prints. BatchTakesNames and RowsToMake prepare
 * decoded codes for writing again.
 */
#include "format_run.h"

#include "cli/batch_line.h"
#include "formats/format_table.h"
#include "formats/written_text.h"
#include "text/printable_text.h"
#include "text/text_lines.h"
#include "tool_run.h"

#include <set>

namespace tovelka::fuzz {

using namespace formats;

TWrittenCodes WriteCodes(const TFormat& format, const std::vector<TNamedRows>& codes, TWriterOptions options) {
    const std::unique_ptr<TCodeWriter> writer = format.MakeWriter(options);
    TTextCollector text;
    TWrittenCodes written;
    writer->Begin(text);
    for (const TNamedRows& code : codes) {
        const TRowSpan rows(code.Rows);
        std::optional<std::string> refused;
        // Check refuses a code by throwing EFormatRefused; the short-circuit below then skips
        // Code, so nothing of a refused code is written and its NoFrame stays false.
        try {
            writer->Check(code.Name, rows);
        } catch (const EFormatRefused& e) {
            refused = e.Message();
        }
        written.Refused.push_back(refused);
        written.NoFrame.push_back(!refused.has_value() && writer->Code(code.Name, rows, text).NoFrame);
    }
    writer->End(text);
    written.Text = text.Text();
    return written;
}

void ReadLines(const TFormat& format, const std::vector<std::string>& lines, const TReaderOptions& reading,
               std::vector<TReadCode>& given) {
    const std::unique_ptr<TCodeReader> reader = format.MakeReader(reading);
    const TReadSink sink = [&](TReadCode&& code) { given.push_back(std::move(code)); };
    // Lines are numbered from 1, and End gets the last number, so a reader can still give or
    // report a frame left open at the end.
    for (std::size_t i = 0; i < lines.size(); ++i) reader->Line(lines[i], i + 1, sink);
    reader->End(lines.size(), sink);
}

std::vector<TReadCode> ReadText(const TFormat& format, std::string_view text, const TReaderOptions& reading) {
    std::vector<TReadCode> codes;
    ReadLines(format, SplitIntoLines(text), reading, codes);
    return codes;
}

const TFormat* ShapeOf(std::string_view line) {
    // Formats with no HasShape function are passed over, and the first match in table order wins.
    for (const TFormat* format : Formats())
        if (format->HasShape && format->HasShape(line)) return format;
    return nullptr;
}

std::string PrintedCode(const TReadCode& code) {
    if (!code.Name) return RowLines(code.Rows);
    std::string text = cli::BatchNameText(*code.Name) + ':';
    // Rejected rows are left out of a named code's batch line.
    for (const TDecodedRow& row : code.Rows)
        if (!row.Rejected) text += ' ' + RowText(row);
    return text + '\n';
}

std::string PrintedWarnings(const TReadCode& code) {
    std::string text;
    for (const std::string& warning : code.Warnings) text += Message(code.Where + "warning: " + warning);
    return text;
}

bool BatchTakesNames(const TFormat& format, const std::vector<TReadCode>& codes) {
    std::set<std::string> names;
    for (const TReadCode& code : codes) {
        if (!code.Name) continue;
        const std::string& name = *code.Name;
        if (name.empty() || !IsPrintableText(name) || name.front() == ' ' || name.back() == ' ') return false;
        if (format.Names.Refusal && format.Names.Refusal(name)) return false;
        // A repeated name fails only for formats whose names must be unique; insert reports the
        // repeat by returning false.
        if (!names.insert(name).second && format.Names.Unique) return false;
    }
    return true;
}

std::string Message(std::string_view text) {
    return "tovelka-gen: " + QuotedForTerminal(text) + '\n';
}

std::vector<TCodeRow> RowsToMake(const std::vector<TDecodedRow>& rows) {
    std::vector<TCodeRow> made;
    for (const TDecodedRow& row : rows)
        if (!row.Rejected)
            made.push_back(TCodeRow{true, row.Toggle, row.System, row.Command, static_cast<std::uint16_t>(row.Delay)});
    return made;
}

}  // namespace tovelka::fuzz
