/*
 * Checks --settings. The option reads an INI file of sections holding form fields and produces
 * what the matching rows would produce on the command line. Each expectation comes from an
 * in-process run with explicit rows rather than from fixed text, so the tests hold whatever the
 * code bytes are.
 */
#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::test {
namespace {

// Rows 1 and 3 are enabled. Row 1 gives system 5, command 12 after trimming spaces, delay 0100
// read as 100 and toggle 1. Row 3 gives 31, the quoted '127' and delay 0. Row 4 has only a toggle,
// so its texts are never converted.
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
    // grpFormat=1 picks the internal layout, which is why the reference run asks for --format
    // internal.
    const ToolRun rows = RunTovelkaGenInProcess({"--format", "internal", "5,12,100,1", "31,127,0"});
    ASSERT_EQ(run.ExitStatus, 0) << run.Err;
    ASSERT_EQ(rows.ExitStatus, 0) << rows.Err;
    EXPECT_EQ(run.Out, rows.Out);
    EXPECT_EQ(run.Err, "");
}

TEST(TovelkaGenSettings, TakesTheInitialValuesWhereTheFileSaysNothing) {
    const TTempFolder folder;
    // CRLF lines are accepted.
    WriteFileBytes(folder.File("TOVELKA.INI"), "[CheckBoxes]\r\nchkEnabled2=1\r\n");
    const ToolRun run = RunTovelkaGenInProcess({"--settings", folder.File("TOVELKA.INI")});
    // With only chkEnabled2 set, the output equals the pronto line of 0,0,25,0. So absent keys
    // give system 0, command 0, delay 25 and toggle 0, and an absent grpFormat gives pronto.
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
    // A non-number in an enabled row exits with 2 and the command line's message, without the help
    // hint, and nothing reaches stdout.
    EXPECT_EQ(run.ExitStatus, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "tovelka-gen: 'abc' is not a valid integer value.\n");
}

// The settings file gives the rows; a format other than the two layouts
// writes them in that format, and --repeat needs the file's layout to be
// Pronto. A file without a layout still writes its (empty) code files.
TEST(TovelkaGenSettings, FormatsAndOptionsBesideTheFilesLayout) {
    const TTempFolder folder;
    const std::string internal = folder.File("internal.ini");
    WriteFileBytes(internal, "[RadioGroups]\ngrpFormat=1\n[CheckBoxes]\nchkEnabled1=1\n");
    struct TCase {
        std::vector<std::string> Args;
        int Status;
        std::string Out;
        std::string Err;
    };
    // The expected outputs come from runs of row 0,0, which match the defaults filled in for the
    // file's one enabled row. With no extra options, the file's internal layout decides the
    // format.
    const TCase cases[] = {
        {{"--format", "raw"}, 0, RunTovelkaGenInProcess({"--format", "raw", "0,0"}).Out, ""},
        {{"--format", "flipper"}, 0, RunTovelkaGenInProcess({"--format", "flipper", "0,0"}).Out, ""},
        {{}, 0, RunTovelkaGenInProcess({"--format", "internal", "0,0"}).Out, ""},
        {{"--repeat"}, 2, "",
         "tovelka-gen: --repeat needs the pronto layout, and the settings file chooses another\n"},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> args{"--settings", internal};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const ToolRun run = RunTovelkaGenInProcess(args);
        // args.back() names the case in a failure note; for the empty case it is the settings
        // path.
        EXPECT_EQ(run.ExitStatus, c.Status) << args.back();
        EXPECT_EQ(run.Out, c.Out) << args.back();
        EXPECT_EQ(run.Err, c.Err) << args.back();
    }

    const std::string none = folder.File("none.ini");
    // grpFormat=-1 selects no layout. Stdout then gets a line holding one space, the binary file
    // stays empty, and the text file holds one space without a newline.
    WriteFileBytes(none, "[RadioGroups]\ngrpFormat=-1\n[CheckBoxes]\nchkEnabled1=1\n");
    const ToolRun run = RunTovelkaGenInProcess(
        {"--settings", none, "--binary", folder.File("code.bin"), "--ascii", folder.File("code.txt")});
    EXPECT_EQ(run.ExitStatus, 0) << run.Err;
    EXPECT_EQ(run.Out, " \n");
    EXPECT_EQ(ReadFileBytes(folder.File("code.bin")), "");
    EXPECT_EQ(ReadFileBytes(folder.File("code.txt")), " ");
}

}  // namespace
}  // namespace tovelka::test
