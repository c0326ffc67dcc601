// Every format of the format table, written from rows and read back. The
// first byte chooses, by its value modulo 4:
//
// 0 and 2: codes of rows made from the bytes (some disabled, some out of
//   range, some with delays that saturate the format's lead-out, names from
//   the bytes where the format's name rule takes them), written by one
//   format's writer. Read back by its reader, strictly and finding the
//   frames of captures among the rest alike, the codes are exactly their
//   frames in order, without a warning: the enabled rows in range (an
//   empty row code for each enabled row out of range in a code line), a
//   delay over the format's longest as that and saturated, each at the
//   place of its first duration (code lines: at increasing tokens); a code
//   of one frame may read as a parsed signal (no place, toggle 0, delay 0)
//   with its whole command. Formats that name their codes give them back
//   under their names; a code written as a comment (no frame) is not read,
//   one a line reads as no rows or as an error, and a format that neither
//   names nor separates its codes reads them as one stream. A code the
//   writer refuses is not written at all. tovelka-gen --decode prints what
//   the reader reads, warns about each saturated and each rejected row and
//   exits 4 when there is one, and prints the very same with --strict; the
//   codes it prints, made again with --batch in the same format, decode to
//   the very same names and rows. tovelka-gen --batch makes exactly what
//   the writer writes for the same rows, refuses (exit 2, with the writer's
//   message) what it refuses and warns (exit 4) about rows out of range,
//   saturated delays and codes written as comments.
// 1: any text, given to every reader of the table a line at a time, strictly
//   and not. They throw nothing but EDecodeError, whose message starts with
//   the line it stopped at ("line N: "); a code that does not read has an
//   error that starts with its line, and no rows and no warnings. Only the
//   reading that is not strict warns, each warning beginning with its place
//   ("value N: "; a line within the text), and the codes of a capture given
//   a piece at a time number their rows on through it. The rows they read
//   are frames RC5 can carry (or empty row codes, in code lines), a
//   saturated one at the format's longest delay, and, but in code lines, an
//   unsaturated one shorter than a saturating lead-out; written again as
//   durations they read back the same. A text every code of which reads
//   strictly reads the same without --strict: the same names, the same rows
//   at the same places, and no warning.
// 3: a code of 1 to 10 rows in range written as raw timings or mode2, with
//   junk of any durations (see capture_junk.h) before, between and after
//   its frames. tovelka-gen --decode still prints every frame, in order
//   (and perhaps frames the junk holds of its own between them), warns
//   about what it skipped or merged, only within the junk, and about each
//   saturated lead-out, and exits 4 with the warnings, 0 without.

#include "cli/batch_line.h"
#include "cli/command_line.h"
#include "cli/tovelka_gen.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "codegen/rc5_timing.h"
#include "formats/format_table.h"
#include "formats/mode2.h"
#include "formats/raw_timings.h"
#include "text/text_lines.h"
#include "capture_junk.h"
#include "format_run.h"
#include "fuzz_check.h"
#include "tool_run.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace tovelka;
using formats::TFormat;
using formats::TReadCode;
using formats::TReaderOptions;
using fuzz::TNamedRows;
using fuzz::TToolRun;

// Enough rows for a raw signal longer than any format's limit.
constexpr int MaxRowsPerCode = 100;

// ---- Codes made from the bytes

std::uint32_t LongestDelay(const TFormat& format) {
    return format.LeadOut ? format.LeadOut->LongestDelay : 0;
}

std::string NameOf(FuzzedDataProvider& input, const TFormat& format, std::size_t number) {
    std::string name = input.ConsumeRandomLengthString(12);
    // A name the format refuses is replaced, so that the rows still get tested.
    if (name.empty() || (format.Names.Refusal && format.Names.Refusal(name))) name = "CODE_" + std::to_string(number);
    return name;
}

TNamedRows MakeCode(FuzzedDataProvider& input, const TFormat& format, std::size_t number) {
    TNamedRows code;
    code.Name = NameOf(input, format, number);
    const int count = input.ConsumeIntegralInRange(0, MaxRowsPerCode);
    for (int i = 0; i < count; ++i) {
        TCodeRow row;
        row.Enabled = input.ConsumeIntegralInRange(0, 7) != 0;
        row.Toggle = input.ConsumeBool();
        row.System = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxSystem + 1);
        row.Command = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxCommand + 1);
        row.Delay = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxDelay + 1);
        code.Rows.push_back(row);
    }
    return code;
}

// The rows a code reads back as, its places counted from first: the
// frames, and in code lines the empty row codes (of no particular place).
std::vector<TDecodedRow> ExpectedRows(const TFormat& format, const std::vector<TCodeRow>& rows, std::size_t& place) {
    std::vector<TDecodedRow> expected;
    for (const TCodeRow& row : rows) {
        if (!row.Enabled) continue;
        TDecodedRow read;
        if (!IsInRange(row.System, row.Command, row.Delay)) {
            if (!format.CodeLine) continue;
            read.Rejected = true;
        } else {
            read.Toggle = row.Toggle;
            read.System = row.System;
            read.Command = row.Command;
            read.Delay = std::min<std::uint32_t>(row.Delay, LongestDelay(format));
            read.Saturated = row.Delay > LongestDelay(format);
            read.Token = place;
            TDurations durations;
            place += AppendRC5Durations(durations, row);
        }
        expected.push_back(read);
    }
    return expected;
}

std::size_t FrameCount(const std::vector<TDecodedRow>& rows) {
    return static_cast<std::size_t>(std::count_if(rows.begin(), rows.end(), [](auto& r) { return !r.Rejected; }));
}

std::string RowsText(const std::vector<TDecodedRow>& rows) {
    std::string text;
    for (const TDecodedRow& row : rows)
        text += (row.Rejected ? std::string("empty") : fuzz::RowText(row)) + (row.Saturated ? "s" : "") + '@' +
                std::to_string(row.Token) + ' ';
    return text;
}

// The rows read against those expected: code lines place their rows at
// increasing tokens; the others at their durations' places, or, where a
// format writes a duration as more than one value (a Broadlink packet's
// three-byte durations, an Arduino array's split spaces), at increasing
// places no earlier than those; a parsed signal has no place.
void CheckRowsRead(const TFormat& format, std::vector<TDecodedRow> rows, std::vector<TDecodedRow> expected,
                   const std::string& text) {
    if (rows.size() == 1 && expected.size() == 1 && rows[0].Token == 0 && !rows[0].Rejected) {
        FUZZ_CHECK(!rows[0].Toggle && rows[0].Delay == 0 && !rows[0].Saturated, "a parsed signal read as \"%s\"",
                   RowsText(rows).c_str());
        expected[0] = TDecodedRow{false, false, expected[0].System, expected[0].Command, 0, false, 0};
    }
    const bool exactPlaces = !format.CodeLine && rows == expected;
    if (!exactPlaces && rows.size() == expected.size()) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            FUZZ_CHECK(rows[i].Token > (i > 0 ? rows[i - 1].Token : 0), "rows \"%s\" out of place",
                       RowsText(rows).c_str());
            FUZZ_CHECK(format.CodeLine || rows[i].Token >= expected[i].Token, "rows \"%s\" placed before \"%s\"",
                       RowsText(rows).c_str(), RowsText(expected).c_str());
            rows[i].Token = 0;
            expected[i].Token = 0;
        }
    }
    FUZZ_CHECK(rows == expected, "read \"%s\", expected \"%s\" from \"%s\"", RowsText(rows).c_str(),
               RowsText(expected).c_str(), text.c_str());
}

bool Named(const std::vector<TReadCode>& codes) {
    return std::any_of(codes.begin(), codes.end(), [](const TReadCode& code) { return code.Name.has_value(); });
}

// The library reads every code back, without a warning.
void CheckLibraryReadsAs(const TFormat& format, const std::vector<TNamedRows>& codes,
                         const fuzz::TWrittenCodes& written, const TReaderOptions& reading) {
    const std::string& text = written.Text;
    std::vector<const TNamedRows*> kept;
    bool anyFrame = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (written.Refused[i] || written.NoFrame[i]) continue;
        kept.push_back(&codes[i]);
        std::size_t place = 1;
        anyFrame = anyFrame || FrameCount(ExpectedRows(format, codes[i].Rows, place)) > 0;
    }
    std::vector<TReadCode> read;
    try {
        read = fuzz::ReadText(format, text, reading);
    } catch (const EDecodeError& e) {
        // A text of no frame at all may be no text of the format.
        FUZZ_CHECK(!anyFrame, "the codes do not read: %s\n%s", e.Message().c_str(), text.c_str());
        return;
    }

    for (const TReadCode& code : read)
        FUZZ_CHECK(code.Warnings.empty(), "%s\n%s", code.Warnings.front().c_str(), text.c_str());
    if (Named(read) || format.CodePerLine) {
        FUZZ_CHECK(read.size() == kept.size(), "%zu codes read, %zu written:\n%s", read.size(), kept.size(),
                   text.c_str());
        for (std::size_t i = 0; i < read.size(); ++i) {
            std::size_t place = 1;
            const std::vector<TDecodedRow> expected = ExpectedRows(format, kept[i]->Rows, place);
            if (read[i].Name)
                FUZZ_CHECK(*read[i].Name == kept[i]->Name, "code %zu read as '%s', written as '%s'", i + 1,
                           read[i].Name->c_str(), kept[i]->Name.c_str());
            if (read[i].Error) {
                // A line without a frame may be no code of the format.
                FUZZ_CHECK(FrameCount(expected) == 0 && format.CodePerLine, "code %zu: %s\n%s", i + 1,
                           read[i].Error->c_str(), text.c_str());
                continue;
            }
            CheckRowsRead(format, read[i].Rows, expected, text);
        }
        return;
    }
    // One stream of frames.
    std::vector<TDecodedRow> rows;
    for (const TReadCode& code : read) {
        FUZZ_CHECK(!code.Error, "%s\n%s", code.Error->c_str(), text.c_str());
        rows.insert(rows.end(), code.Rows.begin(), code.Rows.end());
    }
    std::vector<TDecodedRow> expected;
    std::size_t place = 1;
    for (const TNamedRows* code : kept) {
        const std::vector<TDecodedRow> more = ExpectedRows(format, code->Rows, place);
        expected.insert(expected.end(), more.begin(), more.end());
    }
    CheckRowsRead(format, rows, expected, text);
}

// Our own codes read the same strictly and not.
void CheckLibraryReads(const TFormat& format, const std::vector<TNamedRows>& codes,
                       const fuzz::TWrittenCodes& written) {
    for (const TReaderOptions& reading : fuzz::Readings) CheckLibraryReadsAs(format, codes, written, reading);
}

// tovelka-gen --decode prints what the library reads of a text we wrote, as
// rows or as codes, and nothing skipped; the printed codes made again with
// --batch decode to the same.
TToolRun CheckToolReadsAs(const TFormat& format, const std::string& text, const TReaderOptions& reading) {
    const TToolRun run = fuzz::RunDecode(text, {}, reading);
    std::vector<TReadCode> read;
    std::optional<std::string> failure;
    try {
        read = fuzz::ReadText(format, text, reading);
    } catch (const EDecodeError& e) {
        failure = e.Message();
    }
    std::string out;
    std::size_t saturated = 0;
    std::size_t rejected = 0;
    bool failed = failure && !text.empty();  // no text is no code, and no error
    for (const TReadCode& code : read) {
        if (code.Error) {
            failed = true;
            continue;
        }
        FUZZ_CHECK(code.Warnings.empty(), "%s\n%s", code.Warnings.front().c_str(), text.c_str());
        out += fuzz::PrintedCode(code);
        for (const TDecodedRow& row : code.Rows) {
            saturated += row.Saturated ? 1 : 0;
            rejected += row.Rejected ? 1 : 0;
        }
    }
    const int status = failed                     ? cli::ExitInvalidCode
                       : saturated + rejected > 0 ? cli::ExitWithWarnings
                                                  : cli::ExitSuccess;
    FUZZ_CHECK(run.Status == status, "exit status %d, expected %d: %s\n%s", run.Status, status, run.Err.c_str(),
               text.c_str());
    FUZZ_CHECK(run.Out == out, "printed \"%s\", expected \"%s\"", run.Out.c_str(), out.c_str());
    FUZZ_CHECK(fuzz::SaturatedWarnings(run.Err) == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());
    FUZZ_CHECK(fuzz::RejectedWarnings(run.Err) == rejected, "%zu rejected rows: %s", rejected, run.Err.c_str());
    if (failure && !text.empty())
        FUZZ_CHECK(run.Err.ends_with(fuzz::Message(*failure)), "\"%s\" does not end with \"%s\"", run.Err.c_str(),
                   failure->c_str());

    // What --decode prints, --batch takes back: the same names and rows.
    if (run.Out.empty() || !fuzz::BatchTakesNames(format, read)) return run;
    const TToolRun made = fuzz::RunTool({"--batch", "-", "--format", std::string(format.Name)}, run.Out);
    FUZZ_CHECK(made.Status == cli::ExitSuccess, "--batch of \"%s\" exited %d: %s", run.Out.c_str(), made.Status,
               made.Err.c_str());
    const TToolRun again = fuzz::RunDecode(made.Out, {}, reading);
    FUZZ_CHECK(again.Out == run.Out, "the printed codes made again decode to \"%s\" (%d), not \"%s\"",
               again.Out.c_str(), again.Status, run.Out.c_str());
    return run;
}

// The same with and without --strict: our own text is nothing but frames.
void CheckToolReads(const TFormat& format, const std::string& text) {
    const TToolRun scanned = CheckToolReadsAs(format, text, {.Strict = false});
    const TToolRun strict = CheckToolReadsAs(format, text, {.Strict = true});
    FUZZ_CHECK(strict.Status == scanned.Status && strict.Out == scanned.Out && strict.Err == scanned.Err,
               "--strict printed \"%s\" and \"%s\" (%d), not \"%s\" and \"%s\" (%d)", strict.Out.c_str(),
               strict.Err.c_str(), strict.Status, scanned.Out.c_str(), scanned.Err.c_str(), scanned.Status);
}

// The same codes made by tovelka-gen --batch (the enabled rows, a name
// --batch does not take as CODE_N) are what the format's writer writes.
void CheckToolMakes(const TFormat& format, std::vector<TNamedRows> codes) {
    std::string batch;
    std::set<std::string> names;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        TNamedRows& code = codes[i];
        std::erase_if(code.Rows, [](const TCodeRow& row) { return !row.Enabled; });
        std::string line = cli::BatchNameText(code.Name) + ':';
        std::optional<std::string> read;
        try {
            read = cli::ParseBatchLine(line).Name;
        } catch (const cli::UsageError&) {}
        if (read != code.Name) {
            code.Name = "CODE_" + std::to_string(i + 1);
            line = code.Name + ':';
        }
        if (!names.insert(code.Name).second && format.Names.Unique) return;  // --batch takes each name once
        for (const TCodeRow& row : code.Rows)
            line += ' ' + std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' +
                    std::to_string(row.Delay) + ',' + (row.Toggle ? '1' : '0');
        batch += line + '\n';
    }
    const fuzz::TWrittenCodes written = fuzz::WriteCodes(format, codes);
    int status = cli::ExitSuccess;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        bool warns = written.NoFrame[i];
        for (const TCodeRow& row : codes[i].Rows)
            warns = warns || !IsInRange(row.System, row.Command, row.Delay) ||
                    (format.LeadOut && row.Delay > LongestDelay(format));
        if (written.Refused[i])
            status = cli::ExitUsageError;
        else if (warns)
            status = cli::WorseStatus(status, cli::ExitWithWarnings);
    }
    const TToolRun made = fuzz::RunTool({"--batch", "-", "--format", std::string(format.Name)}, batch);
    FUZZ_CHECK(made.Status == status, "--batch of \"%s\" exited %d, not %d: %s", batch.c_str(), made.Status, status,
               made.Err.c_str());
    FUZZ_CHECK(made.Out == written.Text, "--batch of \"%s\" made \"%s\", the writer \"%s\"", batch.c_str(),
               made.Out.c_str(), written.Text.c_str());
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (written.Refused[i]) {
            const std::string message = fuzz::Message("line " + std::to_string(i + 1) + ": " + *written.Refused[i]);
            FUZZ_CHECK(made.Err.find(message) != std::string::npos, "no message \"%s\" in \"%s\"", message.c_str(),
                       made.Err.c_str());
        }
    CheckLibraryReads(format, codes, written);
}

void CheckWrittenCodes(FuzzedDataProvider& input) {
    const auto table = formats::Formats();
    const TFormat& format = *table[input.ConsumeIntegralInRange<std::size_t>(0, table.size() - 1)];
    const bool repeat = format.TakesRepeat && input.ConsumeBool();
    const int count = input.ConsumeIntegralInRange(1, 4);
    std::vector<TNamedRows> codes;
    for (int i = 0; i < count; ++i) codes.push_back(MakeCode(input, format, codes.size() + 1));
    const fuzz::TWrittenCodes written = fuzz::WriteCodes(format, codes, {.Repeat = repeat});
    CheckLibraryReads(format, codes, written);
    CheckToolReads(format, written.Text);
    CheckToolMakes(format, codes);
}

// ---- Any text

// A message that names the line it stopped at, within the text.
void CheckError(const std::string& message, std::size_t lastLine) {
    std::size_t line = 0;
    std::size_t digits = 0;
    const std::size_t start = std::string_view("line ").size();
    while (start + digits < message.size() && std::isdigit(static_cast<unsigned char>(message[start + digits]))) {
        line = line * 10 + static_cast<std::size_t>(message[start + digits] - '0');
        ++digits;
    }
    FUZZ_CHECK(message.starts_with("line ") && digits > 0 && message.substr(start + digits, 2) == ": ",
               "\"%s\" does not start with its line", message.c_str());
    FUZZ_CHECK(line >= 1 && line <= lastLine, "\"%s\": line %zu is not within 1 to %zu", message.c_str(), line,
               lastLine);
}

// Rows read from any text are frames that durations carry again, unless a
// lead-out just short of saturating reads as a delay that would saturate.
void CheckReadRows(const TFormat& format, const std::vector<TDecodedRow>& rows) {
    static const std::uint32_t longestUnsaturated = DelayOfProntoLeadOut(SaturatedLeadOut - 1);
    std::vector<TCodeRow> again;
    std::vector<TDecodedRow> expected;
    for (const TDecodedRow& row : rows) {
        if (row.Rejected) {
            FUZZ_CHECK(format.CodeLine, "an empty row code in %s", std::string(format.Name).c_str());
            continue;
        }
        FUZZ_CHECK(row.System <= MaxSystem && row.Command <= MaxCommand &&
                       (row.Saturated ? row.Delay == LongestDelay(format)
                                      : format.CodeLine || row.Delay <= longestUnsaturated),
                   "%s read \"%s\"", std::string(format.Name).c_str(), RowsText({row}).c_str());
        if (row.Delay > MaxProntoDelay) return;
        again.push_back(TCodeRow{true, row.Toggle, row.System, row.Command, static_cast<std::uint16_t>(row.Delay)});
        TDecodedRow plain = row;
        plain.Saturated = false;
        plain.Token = 0;
        expected.push_back(plain);
    }
    const TDurations durations = CodeDurations(again);
    std::vector<TPlacedDuration> placed;
    for (const std::uint32_t microseconds : durations) placed.push_back({microseconds, placed.size() + 1});
    std::vector<TDecodedRow> reread = DecodeDurations(placed, "value");
    for (TDecodedRow& row : reread) row.Token = 0;
    FUZZ_CHECK(reread == expected, "\"%s\" written again reads as \"%s\"", RowsText(expected).c_str(),
               RowsText(reread).c_str());
}

// A warning of a capture's reading begins with its place: "value 4: ".
void CheckWarning(const std::string& warning, const TReadCode& code, std::size_t lastLine) {
    const std::string name = std::string(code.PlaceName) + ' ';
    std::size_t place = 0;
    std::size_t digits = 0;
    while (name.size() + digits < warning.size() &&
           std::isdigit(static_cast<unsigned char>(warning[name.size() + digits]))) {
        place = place * 10 + static_cast<std::size_t>(warning[name.size() + digits] - '0');
        ++digits;
    }
    FUZZ_CHECK(warning.starts_with(name) && digits > 0 && warning.substr(name.size() + digits, 2) == ": " &&
                   warning.size() > name.size() + digits + 2,
               "warning \"%s\" does not start with its place", warning.c_str());
    // A place that is a line lies within the text.
    if (code.PlaceName == "line")
        FUZZ_CHECK(place >= 1 && place <= lastLine, "warning \"%s\" not within 1 to %zu", warning.c_str(), lastLine);
}

// What a reader gave for a text, and whether it could not go on.
struct TTextRead {
    std::vector<TReadCode> Codes;
    bool Stopped = false;

    bool Whole() const {
        return !Stopped && std::none_of(Codes.begin(), Codes.end(), [](const TReadCode& c) { return c.Error; });
    }
};

TTextRead CheckReading(const TFormat& format, const std::vector<std::string>& lines, const TReaderOptions& reading) {
    TTextRead read;
    try {
        fuzz::ReadLines(format, lines, reading, read.Codes);
    } catch (const EDecodeError& e) {
        CheckError(e.Message(), lines.size() + 1);
        read.Stopped = true;
    }
    std::size_t rowsBefore = 0;
    for (const TReadCode& code : read.Codes) {
        if (code.Error) {
            const std::string prefix = "line " + std::to_string(code.Line) + ": ";
            FUZZ_CHECK(code.Error->starts_with(prefix) && code.Rows.empty() && code.Warnings.empty(),
                       "code of line %zu: \"%s\"", code.Line, code.Error->c_str());
            CheckError(*code.Error, lines.size());
            continue;
        }
        FUZZ_CHECK(!reading.Strict || code.Warnings.empty(), "a strict reading warns: %s",
                   code.Warnings.front().c_str());
        for (const std::string& warning : code.Warnings) CheckWarning(warning, code, lines.size());
        // A capture given a piece at a time numbers its rows through it.
        if (!code.Name && !format.CodePerLine)
            FUZZ_CHECK(code.RowsBefore == rowsBefore, "rows numbered from %zu after %zu rows", code.RowsBefore + 1,
                       rowsBefore);
        rowsBefore += code.Rows.size();
        CheckReadRows(format, code.Rows);
    }
    return read;
}

// The names and the rows of the codes, in order.
std::string CodesText(const std::vector<TReadCode>& codes) {
    std::string text;
    for (const TReadCode& code : codes) {
        if (code.Name) text += "'" + *code.Name + "': ";
        text += RowsText(code.Rows);
    }
    return text;
}

void CheckAnyText(std::string_view text) {
    const std::vector<std::string> lines = SplitIntoLines(text);
    for (const TFormat* format : formats::Formats()) {
        const TTextRead scanned = CheckReading(*format, lines, {.Strict = false});
        const TTextRead strict = CheckReading(*format, lines, {.Strict = true});
        // A text that reads strictly is nothing but frames: scanned, it
        // gives the same, at the same places, and skips nothing.
        if (!strict.Whole()) continue;
        std::size_t warnings = 0;
        for (const TReadCode& code : scanned.Codes) warnings += code.Warnings.size();
        FUZZ_CHECK(scanned.Whole() && warnings == 0 && CodesText(scanned.Codes) == CodesText(strict.Codes),
                   "%s scanned \"%s\" with %zu warnings%s, strictly \"%s\"", std::string(format->Name).c_str(),
                   CodesText(scanned.Codes).c_str(), warnings, scanned.Whole() ? "" : " and errors",
                   CodesText(strict.Codes).c_str());
    }
}

// ---- Frames among junk

// A capture format whose writer writes nothing but durations, each its own
// word or line, so junk goes between the frames: raw timings (a code on one
// line, words numbered as tokens) and mode2 (a duration a line).
struct TCaptureFormat {
    const TFormat* Format;
    char Separator;
    std::string (*DurationText)(std::uint32_t microseconds, bool mark);
};

const std::array<TCaptureFormat, 2> CaptureFormats = {
    TCaptureFormat{
        &formats::RawTimingsFormat, ' ',
        [](std::uint32_t microseconds, bool mark) { return (mark ? "+" : "-") + std::to_string(microseconds); }},
    TCaptureFormat{&formats::Mode2Format, '\n',
                   [](std::uint32_t microseconds, bool mark) {
                       return (mark ? "pulse " : "space ") + std::to_string(microseconds);
                   }},
};

// The words or lines of a text, without their separators.
std::vector<std::string> Pieces(std::string text, char separator) {
    if (text.ends_with('\n')) text.pop_back();
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

// The place a warning of --decode names after "warning: " ("token 5: ..."),
// 0 for a warning about a row.
std::size_t WarningPlace(const std::string& line, std::string_view placeName) {
    const std::string lead = "warning: " + std::string(placeName) + ' ';
    const std::size_t at = line.find(lead);
    if (at == std::string::npos) return 0;
    std::size_t place = 0;
    for (std::size_t i = at + lead.size(); i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i)
        place = place * 10 + static_cast<std::size_t>(line[i] - '0');
    return place;
}

// The frames of a code written by the format's writer, with junk before,
// between and after them, still come out of tovelka-gen --decode in order,
// with a warning for each saturated lead-out and for what was skipped or
// merged, and every warning of the scan within the junk. Frames the junk
// holds of its own may come out between them.
void CheckFramesAmongJunk(FuzzedDataProvider& input) {
    const TCaptureFormat& capture = CaptureFormats[input.ConsumeIntegralInRange<std::size_t>(0, 1)];
    const TFormat& format = *capture.Format;
    std::vector<std::string> pieces;  // words or lines, numbered from 1 as --decode numbers places
    std::vector<std::pair<std::size_t, std::size_t>> junkPlaces;  // first and last place of each junk
    std::vector<TDecodedRow> expected;
    std::size_t saturated = 0;
    const auto addJunk = [&](const TDurations& junk) {
        if (junk.empty()) return;
        junkPlaces.push_back({pieces.size() + 1, pieces.size() + junk.size()});
        for (std::size_t i = 0; i < junk.size(); ++i) pieces.push_back(capture.DurationText(junk[i], i % 2 == 0));
    };

    addJunk(fuzz::Junk(input));
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(1, RowCount);
    for (std::size_t i = 0; i < count; ++i) {
        const TCodeRow row{true, input.ConsumeBool(), input.ConsumeIntegralInRange<std::uint16_t>(0, MaxSystem),
                           input.ConsumeIntegralInRange<std::uint16_t>(0, MaxCommand),
                           input.ConsumeIntegralInRange<std::uint16_t>(fuzz::ShortestDelayBeforeJunk, MaxDelay)};
        const fuzz::TWrittenCodes written = fuzz::WriteCodes(format, {{"CODE_1", {row}}});
        for (std::string& piece : Pieces(written.Text, capture.Separator)) pieces.push_back(std::move(piece));
        const std::uint32_t delay = std::min<std::uint32_t>(row.Delay, LongestDelay(format));
        expected.push_back(TDecodedRow{false, row.Toggle, row.System, row.Command, delay, delay < row.Delay, 0});
        saturated += delay < row.Delay ? 1 : 0;
        addJunk(fuzz::Junk(input));
    }
    std::string text;
    for (const std::string& piece : pieces) text += (text.empty() ? "" : std::string(1, capture.Separator)) + piece;
    text += '\n';

    const TToolRun run = fuzz::RunDecode(text);
    std::size_t found = 0;
    std::size_t printed = 0;
    std::istringstream out(run.Out);
    for (std::string line; std::getline(out, line); ++printed) {
        const TDecodedRow row = fuzz::ParsePrintedRow(line);
        if (found < expected.size() && fuzz::RowText(row) == fuzz::RowText(expected[found])) ++found;
    }
    FUZZ_CHECK(found == expected.size(), "printed \"%s\", expected \"%s\" in order from %s", run.Out.c_str(),
               RowsText(expected).c_str(), text.c_str());

    const auto inJunk = [&](std::size_t place) {
        return std::any_of(junkPlaces.begin(), junkPlaces.end(),
                           [&](const auto& junk) { return place >= junk.first && place <= junk.second; });
    };
    const std::string_view placeName = &format == &formats::Mode2Format ? "line" : "token";
    std::size_t scanWarnings = 0;
    std::istringstream err(run.Err);
    for (std::string line; std::getline(err, line);) {
        FUZZ_CHECK(line.starts_with("tovelka-gen: ") && line.find("warning: ") != std::string::npos, "\"%s\" from %s",
                   line.c_str(), text.c_str());
        if (fuzz::SaturatedWarnings(line + '\n') == 1) continue;
        ++scanWarnings;
        FUZZ_CHECK(inJunk(WarningPlace(line, placeName)), "\"%s\" outside the junk of %s", line.c_str(), text.c_str());
    }
    // Junk that reads as nothing but frames of its own needs no warning.
    FUZZ_CHECK(junkPlaces.empty() || scanWarnings > 0 || printed > expected.size(), "no warning for the junk of %s",
               text.c_str());
    FUZZ_CHECK(fuzz::SaturatedWarnings(run.Err) >= saturated, "%zu saturated lead-outs: %s", saturated,
               run.Err.c_str());
    FUZZ_CHECK(run.Status == (run.Err.empty() ? cli::ExitSuccess : cli::ExitWithWarnings), "exit status %d: %s",
               run.Status, run.Err.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    FuzzedDataProvider input(data + 1, size - 1);
    switch (data[0] % 4) {
        case 1: CheckAnyText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)); break;
        case 3: CheckFramesAmongJunk(input); break;
        default: CheckWrittenCodes(input);
    }
    return 0;
}
