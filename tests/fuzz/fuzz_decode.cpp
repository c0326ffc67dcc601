// tovelka-gen --decode, over every format of the format table. The first
// byte chooses what the rest is, by its value modulo 4:
//
// 0 and 2: any text, read from standard input with a line limit of 400
//   bytes (0) or 4,000 (2), low enough for the fuzzer to meet lines and
//   files that are too long, once as --decode reads captures (finding their
//   frames among the rest) and once with --strict. The text is what its
//   first line of a known shape shows (the first format of the table whose
//   shape it has; up to 32 lines that show none may come before it):
//   - a format of one code a line, or no shaped line: each line is decoded
//     on its own, by the format its shape shows (the default format for a
//     line of no shape; a line of a file format's shape is a line of the
//     default format, which fails). Alone, a line either prints rows and
//     exits 0, or 4 with the warnings of its reading (what a capture's
//     scan skipped or merged; none when strict) followed by one for each
//     rejected and each saturated row, or prints nothing, exits 3 with its
//     error, which names its line; the whole text prints exactly the rows
//     of its lines in order. Rows with delays the format can hold
//     re-encode, by its writer, to a line that decodes to the same rows
//     without a warning.
//   - a file format (mode2, lircd.conf, Flipper, ...): the whole text is
//     read by its reader, a line at a time, and printed as its codes: a
//     named code as a batch line "NAME: ROW ...", an unnamed one a row a
//     line; each code that does not read gives its own error, which starts
//     with its line, and a text the reader cannot go on with ends with the
//     reader's error after the codes before it. Each code that reads gives
//     the warnings of its reading (none when strict) and exits 4; stderr
//     holds nothing but these errors and warnings. The printed codes made
//     again with --batch in the same format read back, strictly and not, as
//     the same names and rows without a warning, but that a code of one
//     frame may come back as a parsed signal (no place, toggle 0, delay 0),
//     and --decode prints what the reader reads.
//   A line longer than the limit ends the text with exit 1 after what the
//   lines before it printed; so does a file text longer than it, where the
//   format caps its text.
// 1 and 3: rows made from the bytes (some out of range, some with delays
//   that saturate the lead-out), written by each code-line format of the
//   table (Pronto also in the repeat part where the format takes --repeat).
//   The line decodes to exactly its rows in range, the saturated delays as
//   the longest that fits, with a warning for each rejected and each
//   saturated row and exit status 4 when there is one; without one, the
//   printed rows re-encode to the very same line. --strict changes nothing
//   for a code line.
//
// Whatever the text, exit status 0 comes without a message and any other
// with one, and stderr holds no control byte but the line feeds.

#include "cli/tovelka_gen.h"
#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "formats/format_table.h"
#include "text/text_lines.h"
#include "format_run.h"
#include "fuzz_check.h"
#include "tool_run.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tovelka;
using formats::TFormat;
using formats::TReadCode;
using formats::TReaderOptions;
using fuzz::Count;
using fuzz::Message;
using fuzz::RowLines;
using fuzz::RunDecode;
using fuzz::SaturatedWarnings;
using fuzz::ShapeOf;
using fuzz::TToolRun;

constexpr cli::TInputLimits SmallLimits{400};
constexpr cli::TInputLimits LargeLimits{4000};

// The most lines without a shape that may come before the first with one,
// and the longest of them.
constexpr std::size_t HeldLines = 32;
constexpr std::size_t HeldLineBytes = 1024;

int Worse(int status, int other) {
    const auto rank = [](int s) { return s == cli::ExitSuccess ? 0 : s == cli::ExitWithWarnings ? 1 : 2; };
    return rank(other) > rank(status) ? other : status;
}

std::string LineTooLong(std::size_t number, const cli::TInputLimits& limits) {
    return Message("cannot read standard input: line " + std::to_string(number) + " is longer than " +
                   std::to_string(limits.MaxLineBytes) + " bytes");
}

std::size_t CountRows(const std::vector<TDecodedRow>& rows, bool TDecodedRow::*flag) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](auto& r) { return r.*flag; }));
}

bool AnyDelayOver(const std::vector<TDecodedRow>& rows, std::uint32_t max) {
    return std::any_of(rows.begin(), rows.end(), [&](auto& r) { return !r.Rejected && r.Delay > max; });
}

// The longest delay the format writes without saturating; none for a
// format that writes no lead-out, which cannot carry a delay at all.
std::uint32_t LongestDelay(const TFormat& format) {
    return format.LeadOut ? format.LeadOut->LongestDelay : 0;
}

// The format a line is read with among code lines.
const TFormat& LineFormat(std::string_view line) {
    const TFormat* format = ShapeOf(line);
    return format && format->CodePerLine ? *format : formats::DefaultFormat();
}

// The text the format writes for rows, as one code.
std::string Written(const TFormat& format, const std::vector<TCodeRow>& rows, bool repeat = false) {
    const fuzz::TWrittenCodes written = fuzz::WriteCodes(format, {{"CODE_1", rows}}, {.Repeat = repeat});
    return written.Refused.front() ? std::string() : written.Text;
}

// The printed rows, which must be exactly the frames of rows.
std::vector<TCodeRow> CheckPrintedRows(const std::string& out, const std::vector<TDecodedRow>& rows) {
    std::vector<TDecodedRow> printed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) printed.push_back(fuzz::ParsePrintedRow(line));
    FUZZ_CHECK(out == RowLines(rows), "printed \"%s\" for the rows \"%s\"", out.c_str(), RowLines(rows).c_str());
    return fuzz::RowsToMake(printed);
}

TToolRun CheckOneLine(const std::string& line, const cli::TInputLimits& limits, const TReaderOptions& reading) {
    const TToolRun run = RunDecode(line + '\n', limits, reading);  // an empty text would hold no line at all
    const TFormat& format = LineFormat(line);
    const std::vector<TReadCode> codes = fuzz::ReadText(format, line + '\n', reading);
    FUZZ_CHECK(codes.size() == 1, "%zu codes on one line of %s", codes.size(), std::string(format.Name).c_str());
    const TReadCode& code = codes.front();
    if (code.Error) {
        FUZZ_CHECK(run.Status == cli::ExitInvalidCode && run.Out.empty() && run.Err == Message(*code.Error),
                   "a line that does not read (\"%s\") exited %d, printing \"%s\" and \"%s\"", code.Error->c_str(),
                   run.Status, run.Out.c_str(), run.Err.c_str());
        FUZZ_CHECK(code.Error->starts_with("line 1: "), "error \"%s\"", code.Error->c_str());
        return run;
    }

    const std::vector<TCodeRow> printed = CheckPrintedRows(run.Out, code.Rows);
    const std::size_t rejected = CountRows(code.Rows, &TDecodedRow::Rejected);
    const std::size_t saturated = CountRows(code.Rows, &TDecodedRow::Saturated);
    const std::size_t skipped = code.Warnings.size();
    FUZZ_CHECK(!reading.Strict || skipped == 0, "a strict reading warns: %s", run.Err.c_str());
    FUZZ_CHECK(run.Status == (rejected + saturated + skipped > 0 ? cli::ExitWithWarnings : cli::ExitSuccess),
               "exit status %d with %zu rejected and %zu saturated rows and %zu stretches skipped", run.Status,
               rejected, saturated, skipped);
    // The reading's own warnings first, then one for each row that warns.
    FUZZ_CHECK(
        run.Err.starts_with(fuzz::PrintedWarnings(code)) && Count(run.Err, "\n") == skipped + rejected + saturated,
        "warnings \"%s\" for the line's \"%s\" and %zu rejected and %zu saturated rows", run.Err.c_str(),
        fuzz::PrintedWarnings(code).c_str(), rejected, saturated);
    FUZZ_CHECK(fuzz::RejectedWarnings(run.Err) == rejected, "%zu rejected rows: %s", rejected, run.Err.c_str());
    FUZZ_CHECK(SaturatedWarnings(run.Err) == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());

    // Rows of other tools may hold delays no code of this format can carry.
    if (!format.LeadOut || AnyDelayOver(code.Rows, LongestDelay(format))) return run;
    const std::string again = Written(format, printed);
    if (again.empty()) return run;  // more than the format holds
    const TToolRun rerun = RunDecode(again, {}, reading);
    FUZZ_CHECK(rerun.Status == cli::ExitSuccess && rerun.Out == run.Out,
               "the re-encoded line decodes to \"%s\" (%d), not \"%s\"", rerun.Out.c_str(), rerun.Status,
               run.Out.c_str());
    return run;
}

void CheckCodeLines(const std::vector<std::string>& lines, const TToolRun& whole, const cli::TInputLimits& limits,
                    const TReaderOptions& reading) {
    std::string out;
    int status = cli::ExitSuccess;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > limits.MaxLineBytes) {
            FUZZ_CHECK(whole.Err.ends_with(LineTooLong(i + 1, limits)), "a line too long gave \"%s\"",
                       whole.Err.c_str());
            status = cli::ExitFileError;
            break;
        }
        const TFormat* shape = ShapeOf(lines[i]);
        if (!shape || shape->CodePerLine) {
            const TToolRun alone = CheckOneLine(lines[i], limits, reading);
            out += alone.Out;
            status = Worse(status, alone.Status);
            continue;
        }
        // Among code lines, a line of a file's shape is a line of the
        // default format that fails.
        const std::vector<TReadCode> codes = fuzz::ReadText(formats::DefaultFormat(), lines[i] + '\n', reading);
        FUZZ_CHECK(codes.size() == 1 && codes.front().Error, "line %zu \"%s\" reads as a code line", i + 1,
                   lines[i].c_str());
        status = Worse(status, cli::ExitInvalidCode);
    }
    FUZZ_CHECK(whole.Out == out, "the text printed \"%s\", its lines \"%s\"", whole.Out.c_str(), out.c_str());
    FUZZ_CHECK(whole.Status == status, "exit status %d, its lines %d", whole.Status, status);
}

// The text --batch made of the codes --decode printed, read back: the
// same names and rows, but that a code of one frame may come back as a
// parsed signal (no place, toggle 0, delay 0), and no warning.
void CheckReadAgain(const TFormat& format, const std::vector<TReadCode>& expected, std::size_t commented,
                    const std::string& made, const TReaderOptions& reading) {
    std::vector<TReadCode> again;
    try {
        again = fuzz::ReadText(format, made, reading);
    } catch (const EDecodeError& e) {
        // A text of nothing but codes without a frame may be no file at all.
        FUZZ_CHECK(commented == expected.size(), "the codes made again do not read: %s\n%s", e.Message().c_str(),
                   made.c_str());
        return;
    }

    std::vector<TDecodedRow> rows;
    std::vector<TDecodedRow> rowsAgain;
    std::vector<std::string> names;
    std::vector<std::string> namesAgain;
    for (const TReadCode& code : expected) {
        if (code.Name && !(code.Rows.empty() && commented > 0)) names.push_back(*code.Name);
        rows.insert(rows.end(), code.Rows.begin(), code.Rows.end());
    }
    for (const TReadCode& code : again) {
        FUZZ_CHECK(!code.Error, "a code made again does not read: %s\n%s", code.Error->c_str(), made.c_str());
        FUZZ_CHECK(code.Warnings.empty(), "a code made again warns: %s\n%s", code.Warnings.front().c_str(),
                   made.c_str());
        if (code.Name) namesAgain.push_back(*code.Name);
        for (TDecodedRow row : code.Rows) {
            if (row.Token == 0 && code.Rows.size() == 1 && rows.size() > rowsAgain.size()) {
                const TDecodedRow& was = rows[rowsAgain.size()];
                FUZZ_CHECK(!row.Toggle && row.Delay == 0, "a parsed signal read as %s", fuzz::RowText(row).c_str());
                row.Toggle = was.Toggle;
                row.Delay = was.Delay;
            }
            rowsAgain.push_back(row);
        }
    }
    std::string text;
    std::string textAgain;
    for (const TDecodedRow& row : rows) text += fuzz::RowText(row) + ' ';
    for (const TDecodedRow& row : rowsAgain) textAgain += fuzz::RowText(row) + ' ';
    FUZZ_CHECK(names == namesAgain && text == textAgain, "the codes made again read as \"%s\", not \"%s\":\n%s",
               textAgain.c_str(), text.c_str(), made.c_str());
}

// The codes --decode printed, made again by --batch in the same format
// (with a warning for each code without a frame, written as a comment),
// read back strictly and not.
void CheckMadeAgain(const TFormat& format, const std::vector<TReadCode>& codes, const std::string& printed) {
    if (!fuzz::BatchTakesNames(format, codes)) return;
    std::vector<TReadCode> expected;
    for (const TReadCode& code : codes) {
        if (AnyDelayOver(code.Rows, LongestDelay(format))) return;  // a lead-out just short of saturating
        TReadCode kept;
        kept.Name = code.Name;
        for (const TDecodedRow& row : code.Rows)
            if (!row.Rejected) kept.Rows.push_back(row);
        expected.push_back(std::move(kept));
    }
    const TToolRun made = fuzz::RunTool({"--batch", "-", "--format", std::string(format.Name)}, printed);
    // A code without a frame is written as a comment, with a warning.
    FUZZ_CHECK(made.Status == cli::ExitSuccess || made.Status == cli::ExitWithWarnings,
               "--batch of \"%s\" exited %d: %s", printed.c_str(), made.Status, made.Err.c_str());
    const std::size_t commented = Count(made.Err, " has no frame; it is written as a comment");
    FUZZ_CHECK((made.Status == cli::ExitWithWarnings) == (commented > 0), "--batch of \"%s\" exited %d: %s",
               printed.c_str(), made.Status, made.Err.c_str());

    // Our own text reads the same either way, without a warning.
    for (const TReaderOptions& reading : fuzz::Readings) CheckReadAgain(format, expected, commented, made.Out, reading);
}

void CheckFile(const TFormat& format, const std::vector<std::string>& lines, const TToolRun& whole,
               const cli::TInputLimits& limits, const TReaderOptions& reading) {
    // The lines up to the first with a shape were read before; the text is
    // limited from the start where the format caps it.
    const std::unique_ptr<formats::TCodeReader> reader = format.MakeReader(reading);
    std::vector<TReadCode> codes;
    const formats::TReadSink sink = [&](TReadCode&& code) { codes.push_back(std::move(code)); };
    std::string failure;
    int failed = cli::ExitSuccess;
    std::size_t bytes = 0;
    try {
        for (std::size_t i = 0; i < lines.size() && failure.empty(); ++i) {
            bytes += lines[i].size() + 1;
            if (lines[i].size() > limits.MaxLineBytes) {
                failure = LineTooLong(i + 1, limits);
            } else if (format.ReadCapped && bytes > limits.MaxLineBytes) {
                failure = Message("cannot read standard input: it is longer than " +
                                  std::to_string(limits.MaxLineBytes) + " bytes");
            } else {
                reader->Line(lines[i], i + 1, sink);
            }
        }
        if (!failure.empty())
            failed = cli::ExitFileError;
        else
            reader->End(lines.size(), sink);
    } catch (const EDecodeError& e) {
        FUZZ_CHECK(e.Message().starts_with("line "), "error \"%s\"", e.Message().c_str());
        failure = Message(e.Message());
        failed = cli::ExitInvalidCode;
    }

    std::string out;
    int status = cli::ExitSuccess;
    std::size_t saturated = 0;
    std::size_t rejected = 0;
    std::size_t skipped = 0;
    std::size_t errors = 0;
    for (const TReadCode& code : codes) {
        if (code.Error) {
            FUZZ_CHECK(code.Error->starts_with("line " + std::to_string(code.Line) + ": ") && code.Rows.empty() &&
                           code.Warnings.empty(),
                       "error \"%s\" of line %zu", code.Error->c_str(), code.Line);
            FUZZ_CHECK(whole.Err.find(Message(*code.Error)) != std::string::npos, "no error \"%s\" in \"%s\"",
                       code.Error->c_str(), whole.Err.c_str());
            status = Worse(status, cli::ExitInvalidCode);
            ++errors;
            continue;
        }
        FUZZ_CHECK(!reading.Strict || code.Warnings.empty(), "a strict reading warns: %s",
                   code.Warnings.front().c_str());
        FUZZ_CHECK(whole.Err.find(fuzz::PrintedWarnings(code)) != std::string::npos, "no warnings \"%s\" in \"%s\"",
                   fuzz::PrintedWarnings(code).c_str(), whole.Err.c_str());
        out += fuzz::PrintedCode(code);
        saturated += CountRows(code.Rows, &TDecodedRow::Saturated);
        rejected += CountRows(code.Rows, &TDecodedRow::Rejected);
        skipped += code.Warnings.size();
    }
    if (saturated + rejected + skipped > 0) status = Worse(status, cli::ExitWithWarnings);
    // One line for each error and each warning, and the text's own failure.
    FUZZ_CHECK(Count(whole.Err, "\n") == errors + saturated + rejected + skipped + (failure.empty() ? 0 : 1),
               "%zu errors and %zu warnings, and %s: %s", errors, saturated + rejected + skipped,
               failure.empty() ? "no failure" : failure.c_str(), whole.Err.c_str());
    // A text that cannot be read on ends the run with its own status.
    status = failed == cli::ExitFileError ? failed : Worse(status, failed);
    FUZZ_CHECK(whole.Out == out, "the file printed \"%s\", its codes \"%s\"", whole.Out.c_str(), out.c_str());
    FUZZ_CHECK(whole.Status == status, "exit status %d, its codes %d: %s", whole.Status, status, whole.Err.c_str());
    FUZZ_CHECK(SaturatedWarnings(whole.Err) == saturated, "%zu saturated rows: %s", saturated, whole.Err.c_str());
    FUZZ_CHECK(fuzz::RejectedWarnings(whole.Err) == rejected, "%zu rejected rows: %s", rejected, whole.Err.c_str());
    if (!failure.empty()) {
        FUZZ_CHECK(whole.Err.ends_with(failure), "the text ended with \"%s\", not \"%s\"", whole.Err.c_str(),
                   failure.c_str());
        return;
    }
    if (status != cli::ExitInvalidCode && !out.empty()) CheckMadeAgain(format, codes, whole.Out);
}

void CheckText(std::string_view input, const cli::TInputLimits& limits, const TReaderOptions& reading) {
    const TToolRun whole = RunDecode(std::string(input), limits, reading);
    FUZZ_CHECK(whole.Status == cli::ExitSuccess || whole.Status == cli::ExitFileError ||
                   whole.Status == cli::ExitInvalidCode || whole.Status == cli::ExitWithWarnings,
               "exit status %d", whole.Status);
    FUZZ_CHECK((whole.Status == cli::ExitSuccess) == whole.Err.empty(), "exit status %d with the messages \"%s\"",
               whole.Status, whole.Err.c_str());

    // The first line with a shape; the reader fails at a line too long
    // before any shape shows.
    const std::vector<std::string> lines = SplitIntoLines(input);
    const TFormat* shape = nullptr;
    for (std::size_t first = 0; first < lines.size() && lines[first].size() <= limits.MaxLineBytes; ++first) {
        shape = ShapeOf(lines[first]);
        if (shape) break;
        if (first >= HeldLines || lines[first].size() > HeldLineBytes) break;  // none held any longer
    }
    if (shape && !shape->CodePerLine)
        CheckFile(*shape, lines, whole, limits, reading);
    else
        CheckCodeLines(lines, whole, limits, reading);
}

// The formats whose codes are code lines.
std::vector<const TFormat*> CodeLineFormats() {
    std::vector<const TFormat*> lineFormats;
    for (const TFormat* format : formats::Formats())
        if (format->CodeLine) lineFormats.push_back(format);
    return lineFormats;
}

void CheckGeneratedLine(FuzzedDataProvider& input) {
    static const std::vector<const TFormat*> lineFormats = CodeLineFormats();
    const TFormat& format = *lineFormats[input.ConsumeIntegralInRange<std::size_t>(0, lineFormats.size() - 1)];
    const bool repeat = format.TakesRepeat && input.ConsumeBool();
    const std::uint32_t maxDelay = LongestDelay(format);
    std::vector<TCodeRow> rows;
    std::string expected;
    std::size_t rejected = 0;
    std::size_t saturated = 0;
    const int count = input.ConsumeIntegralInRange(0, RowCount);
    for (int i = 0; i < count; ++i) {
        TCodeRow row;
        row.Enabled = true;
        row.Toggle = input.ConsumeBool();
        row.System = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxSystem + 2);
        row.Command = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxCommand + 2);
        row.Delay = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxDelay + 2);
        rows.push_back(row);
        if (!IsInRange(row.System, row.Command, row.Delay)) {
            ++rejected;
            continue;
        }
        const std::uint32_t delay = std::min<std::uint32_t>(row.Delay, maxDelay);
        if (delay < row.Delay) ++saturated;
        expected += std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(delay) + ',' +
                    (row.Toggle ? '1' : '0') + '\n';
    }

    const std::string line = Written(format, rows, repeat);
    FUZZ_CHECK(!line.empty(), "%s refuses %d rows", std::string(format.Name).c_str(), count);
    const TToolRun run = RunDecode(line);
    // A code line is read as a whole either way.
    const TToolRun strict = RunDecode(line, {}, {.Strict = true});
    FUZZ_CHECK(strict.Status == run.Status && strict.Out == run.Out && strict.Err == run.Err,
               "--strict gave \"%s\" (%d), not \"%s\" (%d)", strict.Out.c_str(), strict.Status, run.Out.c_str(),
               run.Status);
    FUZZ_CHECK(run.Status == (rejected + saturated > 0 ? cli::ExitWithWarnings : cli::ExitSuccess),
               "exit status %d with %zu rejected and %zu saturated rows: %s", run.Status, rejected, saturated,
               run.Err.c_str());
    FUZZ_CHECK(run.Out == expected, "printed \"%s\", expected \"%s\"", run.Out.c_str(), expected.c_str());
    FUZZ_CHECK(fuzz::RejectedWarnings(run.Err) == rejected, "%zu rejected rows: %s", rejected, run.Err.c_str());
    FUZZ_CHECK(SaturatedWarnings(run.Err) == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());
    if (rejected == 0 && saturated == 0 && !repeat) {
        std::vector<TDecodedRow> printed;
        std::istringstream lines(run.Out);
        for (std::string row; std::getline(lines, row);) printed.push_back(fuzz::ParsePrintedRow(row));
        FUZZ_CHECK(Written(format, fuzz::RowsToMake(printed)) == line, "the printed rows re-encode to another line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
        case 2:
            for (const TReaderOptions& reading : fuzz::Readings)
                CheckText(rest, data[0] % 4 == 0 ? SmallLimits : LargeLimits, reading);
            break;
        default: {
            FuzzedDataProvider input(data + 1, size - 1);
            CheckGeneratedLine(input);
        }
    }
    return 0;
}
