// The timing formats: raw timings, mode2 captures, lircd.conf and Flipper
// files, written from rows and read back. The first byte chooses, by its
// value modulo 2:
//
// 0: codes of rows made from the bytes (some disabled, some out of range,
//   some with delays that saturate a Pronto lead-out, names from the bytes
//   where the format takes them), written in one format: raw lines, a mode2
//   capture, a lircd.conf or a Flipper file. Read back by the library, each
//   code is exactly its frames in order: the enabled rows in range, a delay
//   over 1770 ms as 1770 and saturated, each at the place of its first
//   duration; a Flipper code of one frame as toggle 0 and delay 0 with its
//   whole command (RC5X keeps bit 6). A lircd.conf holds no code without a
//   frame, and a raw line without one is an empty line, which fails.
//   tovelka-gen --decode prints the same rows, warns about each saturated
//   one and exits 4 when there is one; so it does for the codes made by
//   tovelka-gen --batch from the same rows.
// 1: any text, given to every reader: each line to DecodeRawTimings, the
//   lines to a TMode2Reader, the whole to ReadLircConfig and ReadFlipperFile.
//   They throw nothing but EDecodeError, whose message starts with its place
//   within the text ("token N: ", "line N: "); a code that does not read has
//   an error that starts with its line. The rows they read are frames RC5
//   can carry, with delays of at most 1770 ms, 1770 when saturated, and
//   written again as durations they read back the same.

#include "cli/tovelka_gen.h"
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
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tovelka;
using fuzz::TToolRun;

enum class TFormat { Raw, Mode2, Lirc, Flipper };

struct TCode {
    std::string Name;
    std::vector<TCodeRow> Rows;
    std::vector<TDecodedRow> Expected;  // what reading the code back gives
};

// ---- Codes made from the bytes

std::string NameOf(FuzzedDataProvider& input, TFormat format, std::size_t number) {
    const std::string fallback = "CODE_" + std::to_string(number);
    if (format != TFormat::Lirc && format != TFormat::Flipper) return fallback;
    std::string name = input.ConsumeRandomLengthString(12);
    // A name the writer refuses is replaced, so that the rows still get tested.
    try {
        if (format == TFormat::Lirc)
            TLircConfigWriter().Code(name, {});
        else
            FlipperSignal(name, {});
    } catch (const std::invalid_argument&) {
        name = fallback;
    }
    return name;
}

TCode MakeCode(FuzzedDataProvider& input, TFormat format, std::size_t number) {
    TCode code;
    code.Name = NameOf(input, format, number);
    const int count = input.ConsumeIntegralInRange(0, RowCount);
    std::size_t place = 1;  // of the next duration
    for (int i = 0; i < count; ++i) {
        TCodeRow row;
        row.Enabled = input.ConsumeIntegralInRange(0, 7) != 0;
        row.Toggle = input.ConsumeBool();
        row.System = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxSystem + 1);
        row.Command = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxCommand + 1);
        row.Delay = input.ConsumeIntegralInRange<std::uint16_t>(0, MaxDelay + 1);
        code.Rows.push_back(row);
        if (!row.Enabled || !IsInRange(row.System, row.Command, row.Delay)) continue;

        TDecodedRow expected;
        expected.Toggle = row.Toggle;
        expected.System = row.System;
        expected.Command = row.Command;
        expected.Delay = std::min<std::uint32_t>(row.Delay, MaxProntoDelay);
        expected.Saturated = row.Delay > MaxProntoDelay;
        expected.Token = place;
        code.Expected.push_back(expected);
        TDurations durations;
        place += AppendRC5Durations(durations, row);
    }
    if (format == TFormat::Flipper && code.Expected.size() == 1) {
        // A parsed signal: Flipper adds the toggle and the repeats itself.
        TDecodedRow& parsed = code.Expected.front();
        parsed = TDecodedRow{false, false, parsed.System, parsed.Command, 0, false, 0};
    }
    return code;
}

std::string TextOf(TFormat format, const std::vector<TCode>& codes) {
    std::string text;
    switch (format) {
        case TFormat::Raw:
            for (const TCode& code : codes) text += RawTimingsText(CodeDurations(code.Rows)) + '\n';
            break;
        case TFormat::Mode2: text = Mode2Text(CodeDurations(codes.front().Rows)); break;
        case TFormat::Lirc: {
            TLircConfigWriter writer;
            text = writer.Begin();
            for (const TCode& code : codes) text += writer.Code(code.Name, CodeDurations(code.Rows));
            text += writer.End();
            break;
        }
        case TFormat::Flipper:
            text = FlipperFileBegin();
            for (const TCode& code : codes) text += FlipperSignal(code.Name, code.Rows);
            break;
    }
    return text;
}

std::string RowsText(const std::vector<TDecodedRow>& rows) {
    std::string text;
    for (const TDecodedRow& row : rows)
        text += fuzz::RowText(row) + (row.Saturated ? "s" : "") + '@' + std::to_string(row.Token) + ' ';
    return text;
}

void CheckRowsRead(const std::vector<TDecodedRow>& rows, const std::vector<TDecodedRow>& expected,
                   const std::string& text) {
    FUZZ_CHECK(rows == expected, "read \"%s\", expected \"%s\" from \"%s\"", RowsText(rows).c_str(),
               RowsText(expected).c_str(), text.c_str());
}

// The library reads every code back.
void CheckLibraryReads(TFormat format, const std::vector<TCode>& codes, const std::string& text) {
    if (format == TFormat::Raw) {
        const std::vector<std::string> lines = SplitIntoLines(text);
        FUZZ_CHECK(lines.size() == codes.size(), "%zu lines for %zu codes", lines.size(), codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (codes[i].Expected.empty()) {
                FUZZ_CHECK(lines[i].empty(), "a code without a frame as \"%s\"", lines[i].c_str());
                continue;
            }
            CheckRowsRead(DecodeRawTimings(lines[i]), codes[i].Expected, lines[i]);
        }
        return;
    }
    if (format == TFormat::Mode2) {
        TMode2Reader capture;
        const std::vector<std::string> lines = SplitIntoLines(text);
        for (std::size_t i = 0; i < lines.size(); ++i) capture.AddLine(lines[i], i + 1);
        if (codes.front().Expected.empty()) {
            FUZZ_CHECK(text.empty(), "a capture without a frame is \"%s\"", text.c_str());
            return;
        }
        CheckRowsRead(capture.Finish(lines.size()), codes.front().Expected, text);
        return;
    }

    std::vector<const TCode*> written;
    for (const TCode& code : codes)
        if (format == TFormat::Flipper || !code.Expected.empty()) written.push_back(&code);
    if (written.empty() && format == TFormat::Lirc) return;  // a file without a remote; see CheckToolReads
    const std::vector<TReadCode> read = format == TFormat::Lirc ? ReadLircConfig(text) : ReadFlipperFile(text);
    FUZZ_CHECK(read.size() == written.size(), "%zu codes read, %zu written:\n%s", read.size(), written.size(),
               text.c_str());
    for (std::size_t i = 0; i < read.size(); ++i) {
        FUZZ_CHECK(!read[i].Error, "code %zu: %s\n%s", i + 1, read[i].Error->c_str(), text.c_str());
        FUZZ_CHECK(read[i].Name == written[i]->Name, "code %zu read as '%s', written as '%s'", i + 1,
                   read[i].Name.c_str(), written[i]->Name.c_str());
        CheckRowsRead(read[i].Rows, written[i]->Expected, text);
    }
}

// tovelka-gen --decode prints what the library reads, as rows or as codes.
void CheckToolReads(TFormat format, const std::vector<TCode>& codes, const std::string& text) {
    const TToolRun run = fuzz::RunDecode(text);
    std::string out;
    std::size_t saturated = 0;
    bool failed = false;
    for (const TCode& code : codes) {
        for (const TDecodedRow& row : code.Expected) saturated += row.Saturated ? 1 : 0;
        if (format == TFormat::Raw || format == TFormat::Mode2) {
            out += fuzz::RowLines(code.Expected);
            failed = failed || (format == TFormat::Raw && code.Expected.empty());
            continue;
        }
        if (format == TFormat::Lirc && code.Expected.empty()) continue;
        out += code.Name + ':';
        for (const TDecodedRow& row : code.Expected) out += ' ' + fuzz::RowText(row);
        out += '\n';
    }
    // A lircd.conf with no remote is not read as one (LIRC would refuse it too).
    failed = failed || (format == TFormat::Lirc && out.empty());
    const int status = failed ? cli::ExitInvalidCode : saturated > 0 ? cli::ExitWithWarnings : cli::ExitSuccess;
    FUZZ_CHECK(run.Status == status, "exit status %d, expected %d: %s\n%s", run.Status, status, run.Err.c_str(),
               text.c_str());
    FUZZ_CHECK(run.Out == out, "printed \"%s\", expected \"%s\"", run.Out.c_str(), out.c_str());
    FUZZ_CHECK(fuzz::SaturatedWarnings(run.Err) == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());
}

bool IsBatchName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '+' || c == '-';
    });
}

// The same codes made by tovelka-gen --batch (the enabled rows, a name
// --batch does not take as CODE_N) read back the same.
void CheckToolMakes(TFormat format, std::vector<TCode> codes) {
    static const char* const formatNames[] = {"raw", "mode2", "lirc", "flipper"};
    std::string batch;
    std::set<std::string> names;
    bool warns = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        TCode& code = codes[i];
        if (!IsBatchName(code.Name)) code.Name = "CODE_" + std::to_string(i + 1);
        if (!names.insert(code.Name).second) return;  // --batch takes each name once
        batch += code.Name + ':';
        for (const TCodeRow& row : code.Rows) {
            if (!row.Enabled) continue;
            batch += ' ' + std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' +
                     std::to_string(row.Delay) + ',' + (row.Toggle ? '1' : '0');
            warns = warns || !IsInRange(row.System, row.Command, row.Delay) || row.Delay > MaxProntoDelay;
        }
        batch += '\n';
    }
    const TToolRun made = fuzz::RunTool({"--batch", "-", "--format", formatNames[static_cast<int>(format)]}, batch);
    FUZZ_CHECK(made.Status == (warns ? cli::ExitWithWarnings : cli::ExitSuccess), "--batch of \"%s\" exited %d: %s",
               batch.c_str(), made.Status, made.Err.c_str());
    CheckToolReads(format, codes, made.Out);
}

void CheckWrittenCodes(FuzzedDataProvider& input) {
    const auto format = static_cast<TFormat>(input.ConsumeIntegralInRange(0, 3));
    const int count = format == TFormat::Mode2 ? 1 : input.ConsumeIntegralInRange(1, 4);
    std::vector<TCode> codes;
    for (int i = 0; i < count; ++i) codes.push_back(MakeCode(input, format, codes.size() + 1));
    const std::string text = TextOf(format, codes);
    CheckLibraryReads(format, codes, text);
    CheckToolReads(format, codes, text);
    CheckToolMakes(format, codes);
}

// ---- Any text

void CheckError(const EDecodeError& error, std::string_view placeName, std::size_t lastPlace) {
    const std::string message = error.what();
    const std::string prefix = std::string(placeName) + ' ' + std::to_string(error.Place()) + ": ";
    FUZZ_CHECK(message.starts_with(prefix), "\"%s\" does not start with \"%s\"", message.c_str(), prefix.c_str());
    FUZZ_CHECK(error.Place() >= 1 && error.Place() <= lastPlace, "\"%s\": %s %zu is not within 1 to %zu",
               message.c_str(), std::string(placeName).c_str(), error.Place(), lastPlace);
}

// Rows read from any text are frames that durations carry again, unless a
// lead-out just short of saturating reads as a delay that would saturate.
void CheckReadRows(const std::vector<TDecodedRow>& rows) {
    static const std::uint32_t longestUnsaturated = DelayOfProntoLeadOut(SaturatedLeadOut - 1);
    std::vector<TCodeRow> again;
    std::vector<TDecodedRow> expected;
    for (const TDecodedRow& row : rows) {
        FUZZ_CHECK(!row.Rejected && row.System <= MaxSystem && row.Command <= MaxCommand &&
                       (row.Saturated ? row.Delay == MaxProntoDelay : row.Delay <= longestUnsaturated),
                   "read \"%s\"", RowsText({row}).c_str());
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

void CheckCodesRead(const std::vector<TReadCode>& codes) {
    for (const TReadCode& code : codes) {
        if (code.Error) {
            const std::string prefix = "line " + std::to_string(code.Line) + ": ";
            FUZZ_CHECK(code.Error->starts_with(prefix) && code.Rows.empty(), "code '%s' of line %zu: \"%s\"",
                       code.Name.c_str(), code.Line, code.Error->c_str());
            continue;
        }
        CheckReadRows(code.Rows);
    }
}

void CheckAnyText(std::string_view text) {
    const std::vector<std::string> lines = SplitIntoLines(text);
    for (const std::string& line : lines) {
        try {
            CheckReadRows(DecodeRawTimings(line));
        } catch (const EDecodeError& e) {
            CheckError(e, "token", line.size() + 1);
        }
    }

    TMode2Reader capture;
    try {
        for (std::size_t i = 0; i < lines.size(); ++i) capture.AddLine(lines[i], i + 1);
        CheckReadRows(capture.Finish(lines.size()));
    } catch (const EDecodeError& e) {
        CheckError(e, "line", lines.size() + 1);
    }

    // These two split at line feeds only.
    const std::size_t lastLine = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2;
    try {
        CheckCodesRead(ReadLircConfig(text));
    } catch (const EDecodeError& e) {
        CheckError(e, "line", lastLine);
    }
    try {
        CheckCodesRead(ReadFlipperFile(text));
    } catch (const EDecodeError& e) {
        CheckError(e, "line", lastLine);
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
