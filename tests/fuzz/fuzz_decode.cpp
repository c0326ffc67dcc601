// tovelka-gen --decode. The first byte chooses what the rest is:
//
// even: any text, read as code lines from standard input. Each line alone
//   either prints rows and exits 0, or prints nothing, exits 3 and names the
//   token at fault; the whole text prints exactly the rows of its good lines
//   in order. Rows with delays the layout can hold re-encode to a line that
//   decodes to the same rows. The line limit is lowered to a few hundred
//   bytes: a text with a longer line prints the rows of the lines before it
//   and exits 1, naming the line.
// odd: rows made from the bytes (some out of range, some with delays that
//   saturate the lead-out), encoded by the generator. The line decodes to
//   exactly its rows in range, the saturated delays as the longest that fits,
//   with a warning for each rejected and each saturated row; when there is
//   no such row, the printed rows re-encode to the very same line.
//
// Whatever the text, stderr holds no control byte but the line feeds.

#include "cli/tovelka_gen.h"
#include "codegen/code_line.h"
#include "codegen/rc5_decoder.h"
#include "codegen/rc5_encoder.h"
#include "text/text_lines.h"
#include "fuzz_check.h"
#include "printable_check.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tovelka;

struct TDecodeRun {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Low enough for the fuzzer to meet longer lines; lines built here from
// decoded rows may be longer and are decoded with the real limit.
constexpr cli::TInputLimits FuzzLimits{400};

TDecodeRun Decode(const std::string& text, const cli::TInputLimits& limits = {}) {
    std::istringstream in(text);
    std::ostringstream out;
    std::ostringstream err;
    TDecodeRun run;
    run.Status = cli::RunTovelkaGen({"--decode", "--from", "-"}, in, out, err, limits);
    run.Out = out.str();
    run.Err = err.str();
    fuzz::CheckPrintableMessages(run.Err);
    return run;
}

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

std::uint32_t MaxDelayOf(int format) {
    return format == cfPronto ? MaxProntoDelay : MaxInternalDelay;
}

// The printed "SYSTEM,COMMAND,DELAY,TOGGLE" lines as enabled rows; each must
// be in that form, with a system and a command that RC5 can carry.
std::vector<TCodeRow> PrintedRows(const std::string& out, std::vector<std::uint32_t>& delays) {
    std::vector<TCodeRow> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned system = 0, command = 0, toggle = 0;
        unsigned long delay = 0;
        char end = 0;
        FUZZ_CHECK(std::sscanf(line.c_str(), "%u,%u,%lu,%u%c", &system, &command, &delay, &toggle, &end) == 4,
                   "printed \"%s\"", line.c_str());
        FUZZ_CHECK(system <= MaxSystem && command <= MaxCommand && toggle <= 1, "printed \"%s\"", line.c_str());
        FUZZ_CHECK(line == std::to_string(system) + ',' + std::to_string(command) + ',' + std::to_string(delay) + ',' +
                               std::to_string(toggle),
                   "printed \"%s\"", line.c_str());
        rows.push_back(TCodeRow{true, toggle == 1, static_cast<std::uint16_t>(system),
                                static_cast<std::uint16_t>(command), static_cast<std::uint16_t>(delay)});
        delays.push_back(static_cast<std::uint32_t>(delay));
    }
    return rows;
}

TDecodeRun CheckOneLine(const std::string& line) {
    const TDecodeRun run = Decode(line + '\n', FuzzLimits);  // an empty text would hold no line at all
    if (run.Status != 0) {
        FUZZ_CHECK(run.Status == 3, "exit status %d", run.Status);
        FUZZ_CHECK(run.Out.empty(), "a line that failed printed \"%s\"", run.Out.c_str());
        FUZZ_CHECK(run.Err.find("line 1: token ") != std::string::npos, "message \"%s\"", run.Err.c_str());
        return run;
    }

    const TDecodedLine decoded = DecodeCodeLine(line);
    std::vector<std::uint32_t> delays;
    const std::vector<TCodeRow> printed = PrintedRows(run.Out, delays);
    const auto frames = std::count_if(decoded.Rows.begin(), decoded.Rows.end(), [](auto& r) { return !r.Rejected; });
    FUZZ_CHECK(printed.size() == static_cast<std::size_t>(frames), "%zu rows printed for %zu frames", printed.size(),
               static_cast<std::size_t>(frames));

    // Rows of other tools may hold delays no code of this layout can carry.
    if (std::any_of(delays.begin(), delays.end(), [&](auto d) { return d > MaxDelayOf(decoded.Format); })) return run;
    const std::string again = BuildCodeLine(decoded.Format, printed).Line;
    const TDecodeRun rerun = Decode(again);
    FUZZ_CHECK(rerun.Status == 0 && rerun.Out == run.Out, "the re-encoded line decodes to \"%s\", not \"%s\"",
               rerun.Out.c_str(), run.Out.c_str());
    return run;
}

void CheckText(std::string_view text) {
    const TDecodeRun whole = Decode(std::string(text), FuzzLimits);
    FUZZ_CHECK(whole.Status == 0 || whole.Status == 1 || whole.Status == 3, "exit status %d", whole.Status);
    FUZZ_CHECK(whole.Status == 0 || !whole.Err.empty(), "exit status %d without a message", whole.Status);

    // The text prints what its lines print one by one, and fails when one
    // fails; a line that is too long ends it.
    std::string out;
    int status = 0;
    const std::vector<std::string> lines = SplitIntoLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() > FuzzLimits.MaxLineBytes) {
            const std::string message = "tovelka-gen: cannot read standard input: line " + std::to_string(i + 1) +
                                        " is longer than " + std::to_string(FuzzLimits.MaxLineBytes) + " bytes\n";
            FUZZ_CHECK(whole.Err.ends_with(message), "a line too long gave \"%s\"", whole.Err.c_str());
            status = 1;
            break;
        }
        const TDecodeRun alone = CheckOneLine(lines[i]);
        out += alone.Out;
        status = std::max(status, alone.Status);
    }
    FUZZ_CHECK(whole.Out == out, "the text printed \"%s\", its lines \"%s\"", whole.Out.c_str(), out.c_str());
    FUZZ_CHECK(whole.Status == status, "exit status %d, its lines %d", whole.Status, status);
}

void CheckGeneratedLine(FuzzedDataProvider& input) {
    const int format = input.ConsumeBool() ? cfInternal : cfPronto;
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
        const std::uint32_t delay = std::min<std::uint32_t>(row.Delay, MaxDelayOf(format));
        if (delay < row.Delay) ++saturated;
        expected += std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(delay) + ',' +
                    (row.Toggle ? '1' : '0') + '\n';
    }

    const std::string line = BuildCodeLine(format, rows).Line;
    const TDecodeRun run = Decode(line);
    FUZZ_CHECK(run.Status == 0, "exit status %d: %s", run.Status, run.Err.c_str());
    FUZZ_CHECK(run.Out == expected, "printed \"%s\", expected \"%s\"", run.Out.c_str(), expected.c_str());
    FUZZ_CHECK(Count(run.Err, "empty row code") == rejected, "%zu rejected rows: %s", rejected, run.Err.c_str());
    FUZZ_CHECK(Count(run.Err, "saturated") == saturated, "%zu saturated rows: %s", saturated, run.Err.c_str());
    if (rejected == 0 && saturated == 0) {
        std::vector<std::uint32_t> delays;
        const std::string again = BuildCodeLine(format, PrintedRows(run.Out, delays)).Line;
        FUZZ_CHECK(again == line, "the printed rows re-encode to another line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0) {
        CheckText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    } else {
        FuzzedDataProvider input(data + 1, size - 1);
        CheckGeneratedLine(input);
    }
    return 0;
}
