#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace tovelka::test {
namespace {

TEST(TovelkaGenSettings, BuildsTheLineOfTheRowsInTheFile) {
    const TTempFolder folder;
    // Keys in any case and order, quoted values, LF lines, and a disabled row
    // whose texts are not numbers.
    WriteFileBytes(folder.File("TOVELKA.INI"),
                   "[RadioGroups]\ngrpFormat=1\n"
                   "[MaskEditBoxes]\nmskDelay1=0100\nMSKDELAY3=0000\n"
                   "[ComboBoxes]\ncbSystem3=31\ncbCommand3='127'\ncbSystem1=5\ncbCommand1=  12  \n"
                   "cbSystem4=junk\ncbCommand4=\n"
                   "[checkboxes]\nchkEnabled1=1\nchkToggle1=1\nchkEnabled3=1\nchkToggle4=1\n");
    const ToolRun run = RunTovelkaGenInProcess({"--settings", folder.File("TOVELKA.INI")});
    const ToolRun rows = RunTovelkaGenInProcess({"--format", "internal", "5,12,100,1", "31,127,0"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    ASSERT_EQ(rows.ExitStatus, 0) << rows.Err;
    EXPECT_EQ(run.Out, rows.Out);
    EXPECT_EQ(run.Err, "");
}

TEST(TovelkaGenSettings, TakesTheInitialValuesWhereTheFileSaysNothing) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("TOVELKA.INI"), "[CheckBoxes]\r\nchkEnabled2=1\r\n");
    const ToolRun run = RunTovelkaGenInProcess({"--settings", folder.File("TOVELKA.INI")});
    const ToolRun rows = RunTovelkaGenInProcess({"0,0,25,0"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, rows.Out);
}

TEST(TovelkaGenSettings, ReportsAMissingFile) {
    const TTempFolder folder;
    const ToolRun run = RunTovelkaGenInProcess({"--settings", folder.File("TOVELKA.INI")});
    EXPECT_EQ(run.ExitStatus, 1);
    EXPECT_EQ(run.Out, "");
    EXPECT_NE(run.Err.find("cannot read '" + folder.File("TOVELKA.INI") + "': No such file or directory"),
              std::string::npos)
        << run.Err;
}

TEST(TovelkaGenSettings, ReportsATextThatIsNotANumberAsForRowsOnTheCommandLine) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("TOVELKA.INI"), "[CheckBoxes]\nchkEnabled2=1\n[ComboBoxes]\ncbCommand2=abc\n");
    const ToolRun run = RunTovelkaGenInProcess({"--settings", folder.File("TOVELKA.INI")});
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "tovelka-gen: 'abc' is not a valid integer value.\n");
}

}  // namespace
}  // namespace tovelka::test
