// Every format of the format table, written from rows and read back. The
// first byte chooses, by its value modulo 2:
//
// 0: codes of rows made from the bytes (some disabled, some out of range,
//   some with delays that saturate the format's lead-out, names from the
//   bytes where the format's name rule takes them), written by one format's
//   writer. Read back by its reader, the codes are exactly their frames in
//   order: the enabled rows in range (an empty row code for each enabled row
//   out of range in a code line), a delay over the format's longest as that
//   and saturated, each at the place of its first duration (code lines: at
//   increasing tokens); a code of one frame may read as a parsed signal (no
//   place, toggle 0, delay 0) with its whole command. Formats that name
//   their codes give them back under their names; a code written as a
//   comment (no frame) is not read, one a line reads as no rows or as an
//   error, and a format that neither names nor separates its codes reads
//   them as one stream. A code the writer refuses is not written at all.
//   tovelka-gen --decode prints what the reader reads, warns about each
//   saturated and each rejected row and exits 4 when there is one; the codes
//   it prints, made again with --batch in the same format, decode to the
//   very same names and rows. tovelka-gen --batch makes exactly what the
//   writer writes for the same rows, refuses (exit 2, with the writer's
//   message) what it refuses and warns (exit 4) about rows out of range,
//   saturated delays and codes written as comments.
// 1: any text, given to every reader of the table a line at a time. They
//   throw nothing but EDecodeError, whose message starts with the line it
//   stopped at ("line N: "); a code that does not read has an error that
//   starts with its line and no rows. The rows they read are frames RC5 can
//   carry (or empty row codes, in code lines), a saturated one at the
//   format's longest delay, and, but in code lines, an unsaturated one
//   shorter than a saturating lead-out; written again as durations they
//   read back the same.

#include "cli/batch_line.h"
#include "cli/command_line.h"
#include "cli/tovelka_gen.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "codegen/rc5_timing.h"
#include "formats/format_table.h"
#include "text/text_lines.h"
#include "format_run.h"
#include "fuzz_check.h"
#include "tool_run.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tovelka;
using formats::TFormat;
using formats::TReadCode;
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
// increasing tokens, the others exactly; a parsed signal has no place.
void CheckRowsRead(const TFormat& format, std::vector<TDecodedRow> rows, std::vector<TDecodedRow> expected,
                   const std::string& text) {
    if (rows.size() == 1 && expected.size() == 1 && rows[0].Token == 0 && !rows[0].Rejected) {
        FUZZ_CHECK(!rows[0].Toggle && rows[0].Delay == 0 && !rows[0].Saturated, "a parsed signal read as \"%s\"",
                   RowsText(rows).c_str());
        expected[0] = TDecodedRow{false, false, expected[0].System, expected[0].Command, 0, false, 0};
    }
    if (format.CodeLine) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            FUZZ_CHECK(rows[i].Token > (i > 0 ? rows[i - 1].Token : 0), "rows \"%s\" out of place",
                       RowsText(rows).c_str());
            rows[i].Token = 0;
        }
        for (TDecodedRow& row : expected) row.Token = 0;
    }
    FUZZ_CHECK(rows == expected, "read \"%s\", expected \"%s\" from \"%s\"", RowsText(rows).c_str(),
               RowsText(expected).c_str(), text.c_str());
}

bool Named(const std::vector<TReadCode>& codes) {
    return std::any_of(codes.begin(), codes.end(), [](const TReadCode& code) { return code.Name.has_value(); });
}

// The library reads every code back.
void CheckLibraryReads(const TFormat& format, const std::vector<TNamedRows>& codes,
                       const fuzz::TWrittenCodes& written) {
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
        read = fuzz::ReadText(format, text);
    } catch (const EDecodeError& e) {
        // A text of no frame at all may be no text of the format.
        FUZZ_CHECK(!anyFrame, "the codes do not read: %s\n%s", e.Message().c_str(), text.c_str());
        return;
    }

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

// tovelka-gen --decode prints what the library reads, as rows or as codes;
// the printed codes made again with --batch decode to the same.
void CheckToolReads(const TFormat& format, const std::string& text) {
    const TToolRun run = fuzz::RunDecode(text);
    std::vector<TReadCode> read;
    std::optional<std::string> failure;
    try {
        read = fuzz::ReadText(format, text);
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
    if (run.Out.empty() || !fuzz::BatchTakesNames(format, read)) return;
    const TToolRun made = fuzz::RunTool({"--batch", "-", "--format", std::string(format.Name)}, run.Out);
    FUZZ_CHECK(made.Status == cli::ExitSuccess, "--batch of \"%s\" exited %d: %s", run.Out.c_str(), made.Status,
               made.Err.c_str());
    const TToolRun again = fuzz::RunDecode(made.Out);
    FUZZ_CHECK(again.Out == run.Out, "the printed codes made again decode to \"%s\" (%d), not \"%s\"",
               again.Out.c_str(), again.Status, run.Out.c_str());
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

void CheckAnyText(std::string_view text) {
    const std::vector<std::string> lines = SplitIntoLines(text);
    for (const TFormat* format : formats::Formats()) {
        std::vector<TReadCode> codes;
        try {
            fuzz::ReadLines(*format, lines, codes);
        } catch (const EDecodeError& e) {
            CheckError(e.Message(), lines.size() + 1);
        }
        for (const TReadCode& code : codes) {
            if (code.Error) {
                const std::string prefix = "line " + std::to_string(code.Line) + ": ";
                FUZZ_CHECK(code.Error->starts_with(prefix) && code.Rows.empty(), "code of line %zu: \"%s\"", code.Line,
                           code.Error->c_str());
                CheckError(*code.Error, lines.size());
                continue;
            }
            CheckReadRows(*format, code.Rows);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        FuzzedDataProvider input(data + 1, size - 1);
        CheckWrittenCodes(input);
    } else {
        CheckAnyText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    }
    return 0;
}
