// The one test of the real executable: main() passes the arguments and the
// standard streams on, and returns the exit status.
#include "run_tool.h"

#include <gtest/gtest.h>

namespace tovelka::test {
namespace {

TEST(TovelkaGenProcess, PrintsTheLineAndAWarningAndExitsWithFour) {
    const ToolRun run = RunTovelkaGenProcess({"--format", "internal", "1,2,6000"});
    EXPECT_EQ(run.ExitStatus, 4);
    EXPECT_EQ(run.Out, "02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00 \n");
    EXPECT_EQ(run.Err, "tovelka-gen: warning: row 1: delay 6000 is out of range (0 to 5000); the row gives no code\n");
}

}  // namespace
}  // namespace tovelka::test
