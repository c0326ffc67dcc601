#include "run_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::testing {
namespace {

const std::string FirstRowLine =
    "0000 0070 000D 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
    "0021 0021 0021 0021 0021 0021 0021 039D";

struct Case {
    const char* name;
    std::vector<std::string> args;
    int exitStatus;
    std::string out;
    std::string errContains;  // empty: stderr must be empty
};

class TovelkaGen : public ::testing::TestWithParam<Case> {};

TEST_P(TovelkaGen, Runs) {
    const Case& c = GetParam();
    const ToolRun run = RunTovelkaGenProcess(c.args);
    EXPECT_EQ(run.ExitStatus, c.exitStatus);
    EXPECT_EQ(run.Out, c.out);
    if (c.errContains.empty())
        EXPECT_EQ(run.Err, "");
    else
        EXPECT_NE(run.Err.find(c.errContains), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TovelkaGen,
    ::testing::Values(
        Case{"OneRowWithDefaults", {"0,0"}, 0, FirstRowLine + "\n", ""},
        Case{"SameRowSpelledOut", {"--format", "pronto", "0,0,25,0"}, 0, FirstRowLine + "\n", ""},
        Case{"HexAndNarrowing", {"--format=pronto", "$0,0x0,0x10019"}, 0, FirstRowLine + "\n", ""},
        Case{"TwoRows",
             {"0,0", "5,12,100,1"},
             0,
             "0000 0070 0017 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
             "0021 0021 0021 0021 0021 0021 0021 0021 039D 0021 0021 0021 0021 0042 0021 0021 0042 0042 0042 0042 0021 "
             "0021 0042 0021 0021 0042 0021 0021 0E75\n",
             ""},
        Case{"NoRowsGiveTheHeader", {}, 0, "0000 0070 0000 0000\n", ""},
        Case{"InternalHeader", {"--format", "internal"}, 0, "02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00\n", ""},
        Case{"RejectedRowKeepsItsSpaceAndWarns",
             {"0,0,6000", "0,0"},
             0,
             "0000 0070 000D 0000  " + FirstRowLine.substr(20) + "\n",
             "row 1: delay 6000 is out of range (0 to 5000)"},
        Case{"NegativeSystemIsOutOfRange", {"--", "-1,5"}, 0, "0000 0070 0000 0000 \n", "row 1: system 65535"},
        Case{"ConversionErrorLikeTheWindow", {"0,abc"}, 2, "", "'abc' is not a valid integer value.\n"},
        Case{"CommandIsConvertedBeforeSystem", {"def,abc"}, 2, "", "'abc' is not a valid integer value."},
        Case{"EmptyFieldIsAnEmptyText", {"0,0,"}, 2, "", "'' is not a valid integer value."},
        Case{"MalformedRow", {"1"}, 2, "", "row '1' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]"},
        Case{"BadToggle", {"1,2,3,yes"}, 2, "", "TOGGLE must be 0 or 1"},
        Case{"UnknownOption", {"--colour"}, 2, "", "unknown option '--colour'"},
        Case{"UnknownFormat", {"--format", "raw"}, 2, "", "unknown format 'raw'"},
        Case{"MissingValue", {"--format"}, 2, "", "option --format needs a value"},
        Case{"FromNeedsAnOutput", {"--from", "-"}, 2, "", "--from needs --binary or --ascii"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TovelkaGenHelp, ExplainsRowsWithAnExample) {
    const ToolRun run = RunTovelkaGenProcess({"--help"});
    EXPECT_EQ(run.ExitStatus, 0);
    EXPECT_NE(run.Out.find("SYSTEM,COMMAND[,DELAY[,TOGGLE]]"), std::string::npos);
    EXPECT_NE(run.Out.find("tovelka-gen 0,12 5,12,100,1"), std::string::npos);
    EXPECT_EQ(run.Err, "");
}

}  // namespace
}  // namespace tovelka::testing
