// tovelka-gen --decode. The first byte chooses what the rest is, by its
// value modulo 4:
//
// 0 and 2: any text, read from standard input with a line limit of 400
//   bytes (0) or 4,000 (2), low enough for the fuzzer to meet lines and
//   files that are too long. The text is what its first line of a known
//   shape shows (up to 32 lines that show none may come before it):
//   - a code line (Pronto, internal or raw timings), or no shaped line: each
//     line is decoded on its own. Alone, a line either prints rows and exits
//     0, or 4 with a warning for each rejected and each saturated row, or
//     prints nothing, exits 3 and names the token at fault; the whole text
//     prints exactly the rows of its lines in order. Rows with delays the
//     layout can hold re-encode to a line that decodes to the same rows.
//   - a mode2 duration: the lines before it are skipped and the rest is one
//     capture, printed as the rows TMode2Reader reads; they re-encode to a
//     capture that decodes to the same rows.
//   - a lircd.conf ("#", "begin remote") or a Flipper file ("Filetype:"):
//     the whole text is read by its reader and printed as one "NAME: ROW ..."
//     line per code that reads; each code that does not read gives its own
//     error. Printed codes made again with --batch decode to the same lines.
//   A line longer than the limit ends the text with exit 1 (code lines print
//   the rows of the lines before it); so does a file text longer than it.
// 1 and 3: rows made from the bytes (some out of range, some with delays
//   that saturate the lead-out), encoded by the generator in either layout,
//   Pronto frames also in the repeat part. The line decodes to exactly its
//   rows in range, the saturated delays as the longest that fits, with a
//   warning for each rejected and each saturated row and exit status 4 when
//   there is one; without one, the printed rows re-encode to the very same
//   line.
//
// Whatever the text, exit status 0 comes without a message and any other
// with one, and stderr holds no control byte but the line feeds.

#include "cli/code_text.h"
#include "text/printable_text.h"
#include "cli/tovelka_gen.h"
#include "codegen/code_line.h"
#include "codegen/flipper_file.h"
#include "codegen/lirc_config.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "codegen/rc5_timing.h"
#include "codegen/timing_text.h"
#include "text/text_lines.h"
#include "fuzz_check.h"
#include "tool_run.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tovelka;
using fuzz::Count;
using fuzz::RowLines;
using fuzz::RunDecode;
using fuzz::SaturatedWarnings;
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

std::string Message(std::string_view text) {
    return "tovelka-gen: " + tovelka::QuotedForTerminal(text) + '\n';
}

std::string LineTooLong(std::size_t number, const cli::TInputLimits& limits) {
    return Message("cannot read standard input: line " + std::to_string(number) + " is longer than " +
                   std::to_string(limits.MaxLineBytes) + " bytes");
}

std::size_t CountRows(const std::vector<TDecodedRow>& rows, bool TDecodedRow::*flag) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [&](auto& r) { return r.*flag; }));
}

enum class TShape { None, CodeLine, Mode2, LircConfig, FlipperFile };

TShape ShapeOf(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos) return TShape::None;
    const std::string_view text = line.substr(first);
    if (text.starts_with("Filetype:")) return TShape::FlipperFile;
    if (text.front() == '#' || text.starts_with("begin remote")) return TShape::LircConfig;
    if (TMode2Reader::IsDurationLine(text)) return TShape::Mode2;
    if (std::isxdigit(static_cast<unsigned char>(text.front())) || LooksLikeRawTimings(text)) return TShape::CodeLine;
    return TShape::None;
}

TCodeRow RowToMake(const TDecodedRow& row) {
    return TCodeRow{true, row.Toggle, row.System, row.Command, static_cast<std::uint16_t>(row.Delay)};
}

// The printed rows, which must be exactly the frames of rows.
std::vector<TCodeRow> CheckPrintedRows(const std::string& out, const std::vector<TDecodedRow>& rows) {
    std::vector<TCodeRow> printed;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) printed.push_back(RowToMake(fuzz::ParsePrintedRow(line)));
    FUZZ_CHECK(out == RowLines(rows), "printed \"%s\" for the rows \"%s\"", out.c_str(), RowLines(rows).c_str());
    return printed;
}

bool AnyDelayOver(const std::vector<TDecodedRow>& rows, std::uint32_t max) {
    return std::any_of(rows.begin(), rows.end(), [&](auto& r) { return !r.Rejected && r.Delay > max; });
}

TToolRun CheckOneLine(const std::string& line, const cli::TInputLimits& limits) {
    const TToolRun run = RunDecode(line + '\n', limits);  // an empty text would hold no line at all
    if (run.Status == cli::ExitInvalidCode) {
        FUZZ_CHECK(run.Out.empty(), "a line that failed printed \"%s\"", run.Out.c_str());
        FUZZ_CHECK(run.Err.find("line 1: token ") != std::string::npos, "message \"%s\"", run.Err.c_str());
        return run;
    }
    FUZZ_CHECK(run.Status == cli::ExitSuccess || run.Status == cli::ExitWithWarnings, "exit status %d: %s", run.Status,
               run.Err.c_str());

    const bool raw = LooksLikeRawTimings(line);
    std::optional<TDecodedLine> decoded;
    if (!raw) decoded = DecodeCodeLine(line);
    const std::vector<TDecodedRow> rows = raw ? DecodeRawTimings(line) : decoded->Rows;
    const std::vector<TCodeRow> printed = CheckPrintedRows(run.Out, rows);
    const std::size_t rejected = CountRows(rows, &TDecodedRow::Rejected);
    const std::size_t saturated = CountRows(rows, &TDecodedRow::Saturated);
    FUZZ_CHECK(run.Status == (rejected + saturated > 0 ? cli::ExitWithWarnings : cli::ExitSuccess),
               "exit status %d with %zu rejected and %zu saturated rows", run.Status, rejected, saturated);
    FUZZ_CHECK(Count(run.Err, "empty row code") == rejected, "%zu rejected rows: %s", rejected, run.Err.c_str());
    FUZZ_CHECK(SaturatedWarnings(run.Err) == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());

    // Rows of other tools may hold delays no code of this layout can carry.
    const std::uint32_t maxDelay = !raw && decoded->Format == cfInternal ? MaxInternalDelay : MaxProntoDelay;
    if (AnyDelayOver(rows, maxDelay)) return run;
    const std::string again =
        raw ? RawTimingsText(CodeDurations(printed)) : BuildCodeLine(decoded->Format, printed).Line;
    const TToolRun rerun = RunDecode(again + '\n');
    FUZZ_CHECK(rerun.Status == cli::ExitSuccess && rerun.Out == run.Out,
               "the re-encoded line decodes to \"%s\" (%d), not \"%s\"", rerun.Out.c_str(), rerun.Status,
               run.Out.c_str());
    return run;
}

void CheckCodeLines(const std::vector<std::string>& lines, const TToolRun& whole, const cli::TInputLimits& limits) {
    std::string out;
    int status = cli::ExitSuccess;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > limits.MaxLineBytes) {
            FUZZ_CHECK(whole.Err.ends_with(LineTooLong(i + 1, limits)), "a line too long gave \"%s\"",
                       whole.Err.c_str());
            status = cli::ExitFileError;
            break;
        }
        const TShape shape = ShapeOf(lines[i]);
        if (shape == TShape::CodeLine || shape == TShape::None) {
            const TToolRun alone = CheckOneLine(lines[i], limits);
            out += alone.Out;
            status = Worse(status, alone.Status);
            continue;
        }
        // Among code lines, a line of another shape is a code line that fails.
        bool failed = false;
        try {
            DecodeCodeLine(lines[i]);
        } catch (const EDecodeError&) {
            failed = true;
        }
        FUZZ_CHECK(failed, "line %zu \"%s\" reads as a code line", i + 1, lines[i].c_str());
        status = Worse(status, cli::ExitInvalidCode);
    }
    FUZZ_CHECK(whole.Out == out, "the text printed \"%s\", its lines \"%s\"", whole.Out.c_str(), out.c_str());
    FUZZ_CHECK(whole.Status == status, "exit status %d, its lines %d", whole.Status, status);
}

void CheckCapture(const std::vector<std::string>& lines, std::size_t first, const TToolRun& whole,
                  const cli::TInputLimits& limits) {
    TMode2Reader capture;
    std::string failure;
    int status = cli::ExitInvalidCode;
    std::vector<TDecodedRow> rows;
    try {
        for (std::size_t i = first; i < lines.size() && failure.empty(); ++i) {
            if (lines[i].size() > limits.MaxLineBytes) {
                failure = LineTooLong(i + 1, limits);
                status = cli::ExitFileError;
            } else {
                capture.AddLine(lines[i], i + 1);
            }
        }
        if (failure.empty()) rows = capture.Finish(lines.size());
    } catch (const EDecodeError& e) {
        failure = Message(e.what());
    }
    if (!failure.empty()) {
        FUZZ_CHECK(whole.Status == status && whole.Out.empty() && whole.Err == failure,
                   "the capture exited %d, printing \"%s\" and \"%s\", not \"%s\"", whole.Status, whole.Out.c_str(),
                   whole.Err.c_str(), failure.c_str());
        return;
    }

    const std::vector<TCodeRow> printed = CheckPrintedRows(whole.Out, rows);
    const std::size_t saturated = CountRows(rows, &TDecodedRow::Saturated);
    FUZZ_CHECK(whole.Status == (saturated > 0 ? cli::ExitWithWarnings : cli::ExitSuccess),
               "exit status %d with %zu saturated rows", whole.Status, saturated);
    FUZZ_CHECK(SaturatedWarnings(whole.Err) == saturated, "%zu saturated rows: %s", saturated, whole.Err.c_str());

    if (AnyDelayOver(rows, MaxProntoDelay)) return;  // a lead-out just short of FFFF
    const TToolRun again = RunDecode(Mode2Text(CodeDurations(printed)));
    FUZZ_CHECK(again.Status == cli::ExitSuccess && again.Out == whole.Out,
               "the re-encoded capture decodes to \"%s\" (%d), not \"%s\"", again.Out.c_str(), again.Status,
               whole.Out.c_str());
}

// Whether --batch takes every code under its name.
bool BatchTakesNames(const std::vector<TReadCode>& codes) {
    std::set<std::string> names;
    for (const TReadCode& code : codes) {
        const bool word = !code.Name.empty() && std::all_of(code.Name.begin(), code.Name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' || c == '-';
        });
        if (!word || !names.insert(code.Name).second) return false;
    }
    return true;
}

// The printed codes made again into the same file format and decoded: the
// same codes, but that a Flipper code of one frame is a parsed signal (toggle
// 0, no delay) and a lircd.conf holds no code without a frame.
void CheckMadeAgain(TShape shape, const std::vector<TReadCode>& codes, const std::string& printed) {
    if (!BatchTakesNames(codes)) return;
    for (const TReadCode& code : codes)
        if (AnyDelayOver(code.Rows, MaxProntoDelay)) return;  // a lead-out just short of FFFF
    const bool flipper = shape == TShape::FlipperFile;
    const TToolRun made = fuzz::RunTool({"--batch", "-", "--format", flipper ? "flipper" : "lirc"}, printed);
    FUZZ_CHECK(made.Status == cli::ExitSuccess, "--batch of \"%s\" exited %d: %s", printed.c_str(), made.Status,
               made.Err.c_str());

    std::string expected;
    for (const TReadCode& code : codes) {
        std::vector<TDecodedRow> rows;
        for (const TDecodedRow& row : code.Rows)
            if (!row.Rejected) rows.push_back(row);
        if (flipper && rows.size() == 1) {
            rows[0].Toggle = false;
            rows[0].Delay = 0;
        }
        if (!flipper && rows.empty()) continue;
        expected += code.Name + ':';
        for (const TDecodedRow& row : rows) expected += ' ' + fuzz::RowText(row);
        expected += '\n';
    }
    if (expected.empty() && !flipper) return;  // a lircd.conf without a remote
    const TToolRun again = RunDecode(made.Out);
    FUZZ_CHECK(again.Status == cli::ExitSuccess && again.Out == expected,
               "the codes made again decode to \"%s\" (%d), not \"%s\"", again.Out.c_str(), again.Status,
               expected.c_str());
}

void CheckFile(TShape shape, const std::vector<std::string>& lines, std::size_t first, const TToolRun& whole,
               const cli::TInputLimits& limits) {
    // The lines up to the first with a shape were read before; the text is
    // gathered and limited from the start.
    std::string text;
    std::string failure;
    for (std::size_t i = 0; i < lines.size() && failure.empty(); ++i) {
        if (i > first && lines[i].size() > limits.MaxLineBytes)
            failure = LineTooLong(i + 1, limits);
        else if (text.size() + lines[i].size() + 1 > limits.MaxLineBytes)
            failure = Message("cannot read standard input: it is longer than " + std::to_string(limits.MaxLineBytes) +
                              " bytes");
        else
            text += lines[i] + '\n';
    }
    if (!failure.empty()) {
        FUZZ_CHECK(whole.Status == cli::ExitFileError && whole.Out.empty() && whole.Err == failure,
                   "a text too long exited %d, printing \"%s\" and \"%s\"", whole.Status, whole.Out.c_str(),
                   whole.Err.c_str());
        return;
    }

    std::vector<TReadCode> codes;
    try {
        codes = shape == TShape::FlipperFile ? ReadFlipperFile(text) : ReadLircConfig(text);
    } catch (const EDecodeError& e) {
        FUZZ_CHECK(whole.Status == cli::ExitInvalidCode && whole.Out.empty() && whole.Err == Message(e.what()),
                   "a file that does not read exited %d, printing \"%s\" and \"%s\"", whole.Status, whole.Out.c_str(),
                   whole.Err.c_str());
        return;
    }

    std::string out;
    int status = cli::ExitSuccess;
    std::size_t saturated = 0;
    for (const TReadCode& code : codes) {
        if (code.Error) {
            FUZZ_CHECK(code.Error->starts_with("line " + std::to_string(code.Line) + ": "), "error \"%s\" of line %zu",
                       code.Error->c_str(), code.Line);
            FUZZ_CHECK(whole.Err.find(Message(*code.Error)) != std::string::npos, "no error \"%s\" in \"%s\"",
                       code.Error->c_str(), whole.Err.c_str());
            status = Worse(status, cli::ExitInvalidCode);
            continue;
        }
        out += code.Name + ':';
        for (const TDecodedRow& row : code.Rows) {
            FUZZ_CHECK(!row.Rejected, "code '%s' has an empty row code", code.Name.c_str());
            out += ' ' + fuzz::RowText(row);
            saturated += row.Saturated ? 1 : 0;
        }
        out += '\n';
    }
    if (saturated > 0) status = Worse(status, cli::ExitWithWarnings);
    FUZZ_CHECK(whole.Out == out, "the file printed \"%s\", its codes \"%s\"", whole.Out.c_str(), out.c_str());
    FUZZ_CHECK(whole.Status == status, "exit status %d, its codes %d", whole.Status, status);
    FUZZ_CHECK(SaturatedWarnings(whole.Err) == saturated, "%zu saturated rows: %s", saturated, whole.Err.c_str());
    if (status != cli::ExitInvalidCode) CheckMadeAgain(shape, codes, whole.Out);
}

void CheckText(std::string_view input, const cli::TInputLimits& limits) {
    const TToolRun whole = RunDecode(std::string(input), limits);
    FUZZ_CHECK(whole.Status == cli::ExitSuccess || whole.Status == cli::ExitFileError ||
                   whole.Status == cli::ExitInvalidCode || whole.Status == cli::ExitWithWarnings,
               "exit status %d", whole.Status);
    FUZZ_CHECK((whole.Status == cli::ExitSuccess) == whole.Err.empty(), "exit status %d with the messages \"%s\"",
               whole.Status, whole.Err.c_str());

    // The first line with a shape; the reader fails at a line too long
    // before any shape shows.
    const std::vector<std::string> lines = SplitIntoLines(input);
    TShape shape = TShape::None;
    std::size_t first = 0;
    for (; first < lines.size() && lines[first].size() <= limits.MaxLineBytes; ++first) {
        shape = ShapeOf(lines[first]);
        if (shape != TShape::None) break;
        if (first >= HeldLines || lines[first].size() > HeldLineBytes) break;  // none held any longer
    }
    if (shape == TShape::Mode2)
        CheckCapture(lines, first, whole, limits);
    else if (shape == TShape::LircConfig || shape == TShape::FlipperFile)
        CheckFile(shape, lines, first, whole, limits);
    else
        CheckCodeLines(lines, whole, limits);
}

void CheckGeneratedLine(FuzzedDataProvider& input) {
    const int format = input.ConsumeBool() ? cfInternal : cfPronto;
    const bool repeat = format == cfPronto && input.ConsumeBool();
    const std::uint32_t maxDelay = format == cfPronto ? MaxProntoDelay : MaxInternalDelay;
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

    const TCodeLine code = BuildCodeLine(format, rows);
    // The repeat part differs from the once part only in the header.
    const std::size_t headerSize = ProntoHeaderPrefix.size() + 9;
    const std::string line =
        repeat ? cli::ProntoRepeatHeader(code.PairTotal) + code.Line.substr(headerSize) : code.Line;
    const TToolRun run = RunDecode(line + '\n');
    FUZZ_CHECK(run.Status == (rejected + saturated > 0 ? cli::ExitWithWarnings : cli::ExitSuccess),
               "exit status %d with %zu rejected and %zu saturated rows: %s", run.Status, rejected, saturated,
               run.Err.c_str());
    FUZZ_CHECK(run.Out == expected, "printed \"%s\", expected \"%s\"", run.Out.c_str(), expected.c_str());
    FUZZ_CHECK(Count(run.Err, "empty row code") == rejected, "%zu rejected rows: %s", rejected, run.Err.c_str());
    FUZZ_CHECK(SaturatedWarnings(run.Err) == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());
    if (rejected == 0 && saturated == 0 && !repeat) {
        std::vector<TCodeRow> printed;
        std::istringstream lines(run.Out);
        for (std::string row; std::getline(lines, row);) printed.push_back(RowToMake(fuzz::ParsePrintedRow(row)));
        FUZZ_CHECK(BuildCodeLine(format, printed).Line == line, "the printed rows re-encode to another line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
        case 0: CheckText(rest, SmallLimits); break;
        case 2: CheckText(rest, LargeLimits); break;
        default: {
            FuzzedDataProvider input(data + 1, size - 1);
            CheckGeneratedLine(input);
        }
    }
    return 0;
}
