// Every message and conflict of the command line, run in this process: the
// arguments, standard input, exit status, standard output and standard
// error of each call.
#include "cli/command_line.h"
#include "run_tool.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tovelka::test {
namespace {

// The expected pronto line of row 0,0,25,0. SameRowSpelledOut and CodeTokens tie it to that row,
// and the suite's code.txt holds it.
const std::string FirstRowLine =
    "0000 0070 000D 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
    "0021 0021 0021 0021 0021 0021 0021 039D";

// What stderr holds after a message, and after a message about the command line.
std::string Message(const std::string& text) {
    // Message is the form of errors about inputs and files, and of warnings.
    return "tovelka-gen: " + text + "\n";
}
std::string Usage(const std::string& text) {
    // Usage adds the help hint, which follows only mistakes in the command line itself.
    return Message(text) + "Try 'tovelka-gen --help' for more information.\n";
}

// "--decode" and the tokens of a line, as a shell passes an unquoted line.
std::vector<std::string> DecodeArguments(const std::string& line) {
    std::vector<std::string> args{"--decode"};
    std::istringstream tokens(line);
    // Splitting on whitespace turns each code token into its own argument, as an unquoted shell
    // word list would.
    for (std::string token; tokens >> token;) args.push_back(token);
    return args;
}

// "{dir}" in the arguments and in stderr stands for the test's folder, which
// holds code.txt (the line of row 0,0).
struct Case {
    // name becomes the test's name, so each must be unique within its array and usable as a gtest
    // name.
    const char* name;
    std::vector<std::string> args;
    std::string in;
    int status;
    std::string out;
    std::string err;
};

// gtest uses PrintTo to show a failing parameter, so the report gives the case name instead of a
// dump of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

std::string InFolder(std::string text, const std::string& folder) {
    // Every occurrence is replaced, searching again from the start each time; 5 is the length of
    // "{dir}".
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, folder);
    return text;
}

class TovelkaGen : public ::testing::TestWithParam<Case> {
protected:
    // One folder serves the whole suite. It is static because the suite hooks are static, and
    // code.txt is written once for CodeFromAFile.
    static void SetUpTestSuite() {
        folder_ = new TTempFolder;
        WriteFileBytes(folder_->File("code.txt"), FirstRowLine + "\n");
    }
    static void TearDownTestSuite() {
        delete folder_;
        // Resetting to null stops any later use from reaching a deleted folder.
        folder_ = nullptr;
    }
    static TTempFolder* folder_;
};

TTempFolder* TovelkaGen::folder_ = nullptr;

TEST_P(TovelkaGen, Runs) {
    const Case& c = GetParam();
    const std::string folder = folder_->Path().string();
    std::vector<std::string> args;
    // {dir} is expanded in the arguments and in the expected stderr, but not in the expected
    // stdout.
    for (const std::string& arg : c.args) args.push_back(InFolder(arg, folder));
    const ToolRun run = RunTovelkaGenInProcess(args, c.in);
    EXPECT_EQ(run.ExitStatus, c.status);
    EXPECT_EQ(run.Out, c.out);
    EXPECT_EQ(run.Err, InFolder(c.err, folder));
}

// Worked cases. In "$0,0x0,0x10019", $ and 0x both mean hex, and the delay 0x10019 is cut to its
// low 16 bits, 0x0019, which is 25. The minus case wraps -1 to 65535. A rejected first row keeps
// its slot: substr(20) drops the 20-character header, and the line keeps two spaces. The header's
// count still matches the single good row. Out-of-range values warn with status 4, system before
// command. With no rows, only the header is printed, without a trailing space.
const Case Generation[] = {
    {"OneRowWithDefaults", {"0,0"}, "", 0, FirstRowLine + "\n", ""},
    {"SameRowSpelledOut", {"--format", "pronto", "0,0,25,0"}, "", 0, FirstRowLine + "\n", ""},
    {"ValueAfterAnEqualsSignHexAndNarrowing", {"--format=pronto", "$0,0x0,0x10019"}, "", 0, FirstRowLine + "\n", ""},
    {"TwoRows",
     {"0,0", "5,12,100,1"},
     "",
     0,
     "0000 0070 0017 0000 0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
     "0021 0021 0021 0021 0021 0021 0021 0021 039D 0021 0021 0021 0021 0042 0021 0021 0042 0042 0042 0042 0021 "
     "0021 0042 0021 0021 0042 0021 0021 0E75\n",
     ""},
    {"NoRowsGiveTheHeader", {}, "", 0, "0000 0070 0000 0000\n", ""},
    {"InternalHeader", {"--format", "internal"}, "", 0, "02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00\n", ""},
    {"RejectedRowKeepsItsSpaceAndWarns",
     {"0,0,6000", "0,0"},
     "",
     4,
     "0000 0070 000D 0000  " + FirstRowLine.substr(20) + "\n",
     Message("warning: row 1: delay 6000 is out of range (0 to 5000); the row gives no code")},
    {"SystemAndCommandOutOfRange",
     {"32,128"},
     "",
     4,
     "0000 0070 0000 0000 \n",
     Message("warning: row 1: system 32 is out of range (0 to 31); the row gives no code") +
         Message("warning: row 1: command 128 is out of range (0 to 127); the row gives no code")},
    {"ARowMayStartWithAMinusSign",
     {"-1,5"},
     "",
     4,
     "0000 0070 0000 0000 \n",
     Message("warning: row 1: system 65535 is out of range (0 to 31); the row gives no code")},
    {"DoubleDashEndsTheOptions",
     {"--", "--help"},
     "",
     2,
     "",
     Usage("row '--help' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]")},
};

// Option precedence. Help wins over everything, including conflicts and --version. Version wins
// over conflicts and rows, but an unknown option still fails. Giving an option twice is an error
// even with the same value, whether written with = or as a separate argument. An empty file name
// is refused in both spellings. Every mistake here exits with 2 and adds the help hint.
const Case Options[] = {
    {"Help", {"--help"}, "", 0, cli::UsageText(), ""},
    {"ShortHelp", {"-h"}, "", 0, cli::UsageText(), ""},
    {"HelpOutranksAConflict", {"--from", "-", "--settings", "x", "--help"}, "", 0, cli::UsageText(), ""},
    {"HelpTakesNoValue", {"--help=yes"}, "", 2, "", Usage("option --help takes no value")},
    {"Version", {"--version"}, "", 0, cli::VersionText, ""},
    {"VersionTakesNoValue", {"--version=x"}, "", 2, "", Usage("option --version takes no value")},
    {"VersionOutranksAConflictAndRows", {"--from", "-", "--version", "0,0"}, "", 0, cli::VersionText, ""},
    {"HelpOutranksVersion", {"--version", "-h"}, "", 0, cli::UsageText(), ""},
    {"VersionStillChecksTheOtherOptions", {"--version", "--colour"}, "", 2, "", Usage("unknown option '--colour'")},
    {"DecodeTakesNoValue", {"--decode=1"}, "", 2, "", Usage("option --decode takes no value")},
    {"UnknownOption", {"--colour"}, "", 2, "", Usage("unknown option '--colour'")},
    {"UnknownOptionWithAValue", {"--colour=red", "0,0"}, "", 2, "", Usage("unknown option '--colour'")},
    {"UnknownFormat",
     {"--format", "json"},
     "",
     2,
     "",
     Usage("unknown format 'json' (expected pronto, internal, raw, mode2, lirc, flipper, broadlink, gc, esphome or "
           "arduino)")},
    {"FormatMissing", {"--format"}, "", 2, "", Usage("option --format needs a value")},
    {"FileMissing", {"0,0", "--binary"}, "", 2, "", Usage("option --binary needs a value")},
    {"EmptyFileName", {"--ascii=", "0,0"}, "", 2, "", Usage("option --ascii needs a file name")},
    {"EmptyFileNameArgument", {"--from", "", "--ascii", "x"}, "", 2, "", Usage("option --from needs a file name")},
    {"FormatTwice", {"--format", "pronto", "--format=pronto"}, "", 2, "", Usage("option --format given twice")},
    {"BinaryTwice",
     {"--binary", "{dir}/a", "--binary", "{dir}/a", "0,0"},
     "",
     2,
     "",
     Usage("option --binary given twice")},
    {"AsciiTwice", {"--ascii", "{dir}/a", "--ascii={dir}/b"}, "", 2, "", Usage("option --ascii given twice")},
    {"FromTwice", {"--from", "-", "--from", "-", "--ascii", "{dir}/a"}, "", 2, "", Usage("option --from given twice")},
    {"SettingsTwice",
     {"--settings", "{dir}/a", "--settings", "{dir}/a"},
     "",
     2,
     "",
     Usage("option --settings given twice")},
    {"DecodeWithSettings",
     {"--decode", "--settings", "x"},
     "",
     2,
     "",
     Usage("--decode takes only --from or code tokens")},
    {"DecodeWithBinary", {"--decode", "--binary", "x"}, "", 2, "", Usage("--decode takes only --from or code tokens")},
    {"DecodeWithAscii", {"--ascii", "x", "--decode"}, "", 2, "", Usage("--decode takes only --from or code tokens")},
    {"DecodeWithFormat",
     {"--decode", "--format", "pronto"},
     "",
     2,
     "",
     Usage("--decode takes only --from or code tokens")},
    {"DecodeFromAndTokens",
     {"--decode", "--from", "-", "0000"},
     "",
     2,
     "",
     Usage("--decode reads either --from or code tokens, not both")},
    {"FromAndSettings",
     {"--from", "-", "--settings", "x", "--binary", "y"},
     "",
     2,
     "",
     Usage("--from and --settings cannot be combined")},
    {"FromAndRows", {"--from", "-", "--binary", "y", "0,0"}, "", 2, "", Usage("--from takes no rows")},
    {"FromWithoutAnOutput", {"--from", "-"}, "", 2, "", Usage("--from needs --binary or --ascii")},
    {"SettingsAndRows", {"--settings", "x", "0,0"}, "", 2, "", Usage("--settings takes no rows")},
    {"FromAndBatch",
     {"--from", "-", "--batch", "x", "--binary", "y"},
     "",
     2,
     "",
     Usage("--from and --batch cannot be combined")},
    {"BatchAndSettings", {"--batch", "-", "--settings", "x"}, "", 2, "", Usage("--batch and --settings cannot be combined")},
    {"SettingsAndFormat",
     {"--settings", "x", "--format", "internal"},
     "",
     2,
     "",
     Usage("--settings takes the layout from the settings file; --format may name only a format other than "
           "pronto and internal")},
};

// All rows are checked for shape before any number is converted, so "0,abc" "1" reports row '1'. A
// conversion failure is a plain Message without the hint. In "def,abc" the command field is
// converted first, so 'abc' is named. A trailing empty field is reported as ''.
const Case Rows[] = {
    {"BinaryWithATimingFormat",
     {"--format", "raw", "--binary", "x", "0,0"},
     "",
     2,
     "",
     Usage("--binary and --ascii write the pronto and internal layouts; use -o for the other formats")},
    {"RepeatNeedsPronto",
     {"--format", "internal", "--repeat"},
     "",
     2,
     "",
     Usage("--repeat puts frames in the repeat part of a Pronto code; it needs --format pronto")},
    {"OutputWithBinary",
     {"-o", "x", "--binary", "y"},
     "",
     2,
     "",
     Usage("-o cannot be combined with --binary or --ascii")},
    {"OutputNeedsAValue", {"0,0", "-o"}, "", 2, "", Usage("option -o needs a value")},
    {"BatchAndRows", {"--batch", "-", "0,0"}, "", 2, "", Usage("--batch takes no rows")},
    {"BatchWithAscii",
     {"--batch", "-", "--ascii", "x"},
     "",
     2,
     "",
     Usage("--batch writes its codes as text; use -o instead of --binary or --ascii")},
    {"DecodeWithOutput", {"--decode", "-o", "x"}, "", 2, "", Usage("--decode takes only --from or code tokens")},
    {"RowOfOneField", {"1"}, "", 2, "", Usage("row '1' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]")},
    {"RowOfFiveFields", {"1,2,3,0,5"}, "", 2, "", Usage("row '1,2,3,0,5' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]")},
    {"BadToggle", {"1,2,3,yes"}, "", 2, "", Usage("row '1,2,3,yes': TOGGLE must be 0 or 1")},
    {"RowShapeIsCheckedBeforeNumbers",
     {"0,abc", "1"},
     "",
     2,
     "",
     Usage("row '1' is not SYSTEM,COMMAND[,DELAY[,TOGGLE]]")},
    {"NotANumberLikeTheWindow", {"0,abc"}, "", 2, "", Message("'abc' is not a valid integer value.")},
    {"CommandIsConvertedBeforeSystem", {"def,abc"}, "", 2, "", Message("'abc' is not a valid integer value.")},
    {"EmptyField", {"0,0,"}, "", 2, "", Message("'' is not a valid integer value.")},
};

// Decoding accepts CRLF and a last line without a newline. With neither tokens nor --from, it
// reads standard input. Tokens are numbered from 1: six tokens hold a frame starting at token 5,
// so the end of the line is met at token 7, with exit status 3.
const Case Decoding[] = {
    {"CodeTokens", DecodeArguments(FirstRowLine), "", 0, "0,0,25,0\n", ""},
    {"CodeFromStandardInput",
     {"--decode", "--from", "-"},
     FirstRowLine + "\r\n" + FirstRowLine,
     0,
     "0,0,25,0\n0,0,25,0\n",
     ""},
    {"CodeFromAFile", {"--decode", "--from", "{dir}/code.txt"}, "", 0, "0,0,25,0\n", ""},
    {"NoCodeTokensReadStandardInput", {"--decode"}, FirstRowLine + "\n", 0, "0,0,25,0\n", ""},
    {"CodeCutShort",
     {"--decode", "0000", "0070", "0001", "0000", "0021", "0021"},
     "",
     3,
     "",
     Message("line 1: token 7: expected the rest of the 14-bit frame that began at token 5, found the end of the "
             "line")},
};

// A missing input file exits with 1 and a Message without the hint, whichever option names it.
const Case Files[] = {
    {"FromAMissingFile",
     {"--from", "{dir}/none.txt", "--binary", "{dir}/none.bin"},
     "",
     1,
     "",
     Message("cannot read '{dir}/none.txt': No such file or directory")},
    {"DecodeAMissingFile",
     {"--decode", "--from", "{dir}/none.txt"},
     "",
     1,
     "",
     Message("cannot read '{dir}/none.txt': No such file or directory")},
    {"SettingsFromAMissingFile",
     {"--settings", "{dir}/none.ini"},
     "",
     1,
     "",
     Message("cannot read '{dir}/none.ini': No such file or directory")},
};

// Each array becomes its own instantiation named after the array, and each case is named by its
// name field.
const auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Generation, TovelkaGen, ::testing::ValuesIn(Generation), CaseName);
INSTANTIATE_TEST_SUITE_P(Options, TovelkaGen, ::testing::ValuesIn(Options), CaseName);
INSTANTIATE_TEST_SUITE_P(Rows, TovelkaGen, ::testing::ValuesIn(Rows), CaseName);
INSTANTIATE_TEST_SUITE_P(Decoding, TovelkaGen, ::testing::ValuesIn(Decoding), CaseName);
INSTANTIATE_TEST_SUITE_P(Files, TovelkaGen, ::testing::ValuesIn(Files), CaseName);

// An error outranks a warning, which outranks success, whichever comes
// first; between two errors the first stays.
TEST(TovelkaGenStatus, TheWorseStatusWins) {
    struct TCase {
        int Status, Other, Worse;
    };
    // Statuses 1, 2 and 3 are errors, 4 is a warning and 0 is success. An error beats a warning
    // and a warning beats success, and between two errors the first one stays, as {2,3} and {3,2}
    // show.
    const TCase cases[] = {{0, 0, 0}, {0, 4, 4}, {4, 0, 4}, {4, 4, 4}, {2, 4, 2}, {4, 2, 2},
                           {3, 4, 3}, {4, 3, 3}, {2, 3, 2}, {3, 2, 3}, {1, 2, 1}, {0, 1, 1}};
    for (const TCase& c : cases)
        EXPECT_EQ(cli::WorseStatus(c.Status, c.Other), c.Worse) << c.Status << " and " << c.Other;
    // In a batch: a failing line, then a line with a warning.
    const ToolRun run = RunTovelkaGenInProcess({"--batch", "-"}, "0,x\n0,1,3000\n");
    // The first line's error gives 2, and the later warning cannot lower it to 4.
    EXPECT_EQ(run.ExitStatus, 2);
    // A code without a frame is written as a comment, with a warning.
    const ToolRun empty = RunTovelkaGenInProcess({"--format", "flipper", "--batch", "-"}, "NONE: 0,128\n");
    EXPECT_EQ(empty.ExitStatus, 4);
    EXPECT_EQ(empty.Out, "Filetype: IR signals file\nVersion: 1\n# NONE: no frame\n");
}

TEST(TovelkaGenHelp, ExplainsRowsFormatsDecodingAndTheExitStatus) {
    const std::string help = cli::UsageText();
    // The padded format names check that the help text keeps its list aligned in a column.
    for (const char* part :
         {"--version", "SYSTEM,COMMAND[,DELAY[,TOGGLE]]", "tovelka-gen 0,12 5,12,100,1",
          "tovelka-gen --decode [--strict] [--from FILE | CODE ...]", "(exit status 3)", "4 written, with warnings",
          "\n  raw       ", "\n  mode2     ", "\n  lirc      ", "\n  flipper   ", "--batch FILE", "--repeat"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace tovelka::test
