/*
 * Runs tovelka-gen in memory, with a string as standard input, and checks that its stderr is
 * printable. Further helpers count the lines of stderr that end with a given warning's fixed
 * wording. Others turn decoded rows into the "system,command,delay,toggle" lines the tool prints,
 * and parse such lines back. RunDecode builds the argument vector for decoding and runs it through
 * RunTool.
 */
#include "tool_run.h"

#include "codegen/rc5_encoder.h"
#include "fuzz_check.h"
#include "printable_check.h"

#include <cstdio>
#include <sstream>

namespace tovelka::fuzz {

TToolRun RunTool(const std::vector<std::string>& args, const std::string& input, const cli::TInputLimits& limits) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    TToolRun run;
    // Exit status, stdout and stderr are returned unchecked; only stderr's bytes are checked here.
    run.Status = cli::RunTovelkaGen(args, in, out, err, limits);
    run.Out = out.str();
    run.Err = err.str();
    CheckPrintableMessages(run.Err);
    return run;
}

TToolRun RunDecode(const std::string& text, const cli::TInputLimits& limits, const formats::TReaderOptions& reading) {
    std::vector<std::string> args = {"--decode", "--from", "-"};
    // Of the reading options, only Strict reaches the tool.
    if (reading.Strict) args.push_back("--strict");
    return RunTool(args, text, limits);
}

std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t count = 0;
    // The search resumes one byte past each match, so matches may overlap: "aaa" holds "aa" twice.
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

std::size_t SaturatedWarnings(const std::string& err) {
    constexpr std::string_view End = " ms, the longest delay that fits, but the real delay may have been longer";
    std::size_t count = 0;
    std::istringstream lines(err);
    // A line counts only if it ends with End exactly.
    for (std::string line; std::getline(lines, line);) count += line.ends_with(End) ? 1 : 0;
    return count;
}

std::size_t RejectedWarnings(const std::string& err) {
    constexpr std::string_view End =
        " is an empty row code: the generator's range check rejected that row; nothing is printed for it";
    std::size_t count = 0;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) count += line.ends_with(End) ? 1 : 0;
    return count;
}

std::string RowText(const TDecodedRow& row) {
    return std::to_string(row.System) + ',' + std::to_string(row.Command) + ',' + std::to_string(row.Delay) + ',' +
           (row.Toggle ? '1' : '0');
}

std::string RowLines(const std::vector<TDecodedRow>& rows) {
    std::string text;
    for (const TDecodedRow& row : rows)
        if (!row.Rejected) text += RowText(row) + '\n';
    return text;
}

TDecodedRow ParsePrintedRow(std::string_view text) {
    const std::string line(text);
    unsigned system = 0, command = 0, toggle = 0;
    unsigned long delay = 0;
    char end = 0;
    // Any byte after the toggle fills end and makes sscanf return 5, failing the check.
    FUZZ_CHECK(std::sscanf(line.c_str(), "%u,%u,%lu,%u%c", &system, &command, &delay, &toggle, &end) == 4,
               "printed \"%s\"", line.c_str());
    FUZZ_CHECK(system <= MaxSystem && command <= MaxCommand && toggle <= 1 && delay <= UINT32_MAX, "printed \"%s\"",
               line.c_str());
    TDecodedRow row;
    row.System = static_cast<std::uint16_t>(system);
    row.Command = static_cast<std::uint16_t>(command);
    row.Delay = static_cast<std::uint32_t>(delay);
    row.Toggle = toggle == 1;
    // The round trip refuses text that sscanf took but RowText never writes, such as "01,2,3,0".
    FUZZ_CHECK(RowText(row) == line, "printed \"%s\"", line.c_str());
    return row;
}

}  // namespace tovelka::fuzz
