// tovelka-gen --decode: rows back from the lines it made.
#include "run_tool.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tovelka::test {
namespace {

// The line tovelka-gen prints for these arguments, without its newline.
// The code line of the rows; a rejected row or a saturated lead-out exits
// with 4 and a warning.
std::string Generated(const std::vector<std::string>& args) {
    const ToolRun run = RunTovelkaGenInProcess(args);
    EXPECT_TRUE(run.ExitStatus == 0 || (run.ExitStatus == 4 && !run.Err.empty())) << run.Err;
    return run.Out.substr(0, run.Out.find('\n'));
}

// A code line as separate arguments, the way a shell passes it unquoted.
std::vector<std::string> AsArguments(const std::string& line) {
    std::vector<std::string> args{"--decode"};
    std::istringstream tokens(line);
    for (std::string token; tokens >> token;) args.push_back(token);
    return args;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Without codes or --from, --decode reads standard input, as "--from -"
// does, unless it is a terminal: then it says where codes may come from.
TEST(TovelkaGenDecode, WithoutCodesReadsStandardInputUnlessATerminal) {
    const std::string code = Generated({"0,12", "5,12,100,1"}) + "\n";
    const ToolRun piped = RunTovelkaGenProcess({"--decode"}, code);
    EXPECT_EQ(piped.ExitStatus, 0) << piped.Err;
    EXPECT_EQ(piped.Out, "0,12,25,0\n5,12,100,1\n");

    std::istringstream in(code);
    std::ostringstream out, err;
    EXPECT_EQ(cli::RunTovelkaGen({"--decode"}, in, out, err, {}, true), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
              "tovelka-gen: --decode reads the CODE arguments, --from FILE, or standard input, which is a terminal "
              "here\nTry 'tovelka-gen --help' for more information.\n");
    // Codes or --from are read as before, whatever standard input is.
    std::ostringstream out2, err2;
    EXPECT_EQ(cli::RunTovelkaGen({"--decode", code.substr(0, code.size() - 1)}, in, out2, err2, {}, true), 0);
    EXPECT_EQ(out2.str(), piped.Out);
}

TEST(TovelkaGenDecode, CodeArgumentsGiveOneRowPerFrame) {
    const ToolRun run = RunTovelkaGenInProcess(AsArguments(Generated({"0,0", "5,12,100,1"})));
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_EQ(run.Out, "0,0,25,0\n5,12,100,1\n");
    EXPECT_EQ(run.Err, "");
}

TEST(TovelkaGenDecode, RowsRebuildTheSameLine) {
    const std::vector<std::string> rows{"--format", "internal", "31,127,0,1", "0,64,878", "17,3,1"};
    const std::string line = Generated(rows);
    const ToolRun decoded = RunTovelkaGenInProcess({"--decode", "--from", "-"}, line + "\n");
    ASSERT_EQ(decoded.ExitStatus, 0) << decoded.Err;
    EXPECT_EQ(decoded.Out, "31,127,0,1\n0,64,878,0\n17,3,1,0\n");

    std::vector<std::string> again{"--format", "internal"};
    for (const std::string& row : Words(decoded.Out)) again.push_back(row);
    EXPECT_EQ(Generated(again), line);
}

TEST(TovelkaGenDecode, RejectedRowIsAWarningAndPrintsNothing) {
    const std::string line = Generated({"0,0,6000", "1,2"});  // two spaces after the header
    const ToolRun run = RunTovelkaGenInProcess({"--decode", "--from", "-"}, line + "\n");
    EXPECT_EQ(run.ExitStatus, 4);
    EXPECT_EQ(run.Out, "1,2,25,0\n");
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 1: warning: row 1 (token 5) is an empty row code: the generator's range check "
              "rejected that row; nothing is printed for it\n");
}

TEST(TovelkaGenDecode, SaturatedLeadOutPrintsTheLongestDelayThatFitsWithAWarning) {
    const ToolRun run = RunTovelkaGenInProcess(AsArguments(Generated({"--format", "internal", "3,4,1000"})));
    EXPECT_EQ(run.ExitStatus, 4);
    EXPECT_EQ(run.Out, "3,4,878,0\n");
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 1: warning: row 1 (token 17) has a saturated lead-out (FF FF); printing 878 ms, the "
              "longest delay that fits, but the real delay may have been longer\n");
}

// Each line stands alone: the valid ones print their rows, the failing one
// nothing (not even the frames before its fault), and the status says 3.
TEST(TovelkaGenDecode, FailingLineAmongOthers) {
    const std::string first = Generated({"1,1", "2,2"});
    std::string broken = Generated({"3,3", "4,4,100,1"});
    const std::size_t lastMark = broken.rfind(' ', broken.rfind(' ') - 1) + 1;
    broken.replace(lastMark, 4, "002C");  // a fault in the second frame, after a good one
    const std::string last = Generated({"--format", "internal", "5,5"});
    const ToolRun run = RunTovelkaGenInProcess({"--decode", "--from", "-"}, first + "\n" + broken + "\r\n" + last);
    EXPECT_EQ(run.ExitStatus, 3);
    EXPECT_EQ(run.Out, "1,1,25,0\n2,2,25,0\n5,5,25,0\n");
    EXPECT_EQ(run.Err,
              "tovelka-gen: line 2: token 49: expected a mark of 1 or 2 RC5 half-bits (24 to 42 or 47 to 85 periods "
              "of carrier 0070), found \"002C\"\n");
}

}  // namespace
}  // namespace tovelka::test
