/*
 * Tests SaveSettings and LoadSettings, which write the 51 control values to a profile file and
 * read them back onto a TSettingValues list. A save where no file exists writes the sections in a
 * fixed order with CR LF. A save over an existing file edits it in place, keeping hand-written
 * lines, other sections, a byte order mark and LF lines. A failed save throws EIniFileException
 * naming the path, and the old file is left whole. A load converts each kind by its own rules and
 * skips unknown or misplaced keys, and the helpers below compare values of any kind by their file
 * text and make a file write fail on demand.
 */
#include "settings/settings_store.h"

#include "settings/ini_file_exception.h"
#include "settings/parameter_table.h"
#include "support/expect_throw_msg.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <sys/resource.h>

namespace tovelka {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TTempFolder;
using test::WriteFileBytes;

// The text with every LF turned into CR LF, for expected files written as
// readable raw strings.
std::string WithCrLf(const std::string& text) {
    // A CR already standing before an LF would be doubled, so only LF text is passed in.
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

// A save of the initial values into a folder without a settings file.
const std::string InitialFile = WithCrLf(R"([CheckBoxes]
chkToggle1=0
chkToggle2=0
chkToggle3=0
chkToggle4=0
chkToggle5=0
chkToggle6=0
chkToggle7=0
chkToggle8=0
chkToggle9=0
chkToggle10=0
chkEnabled1=0
chkEnabled2=0
chkEnabled3=0
chkEnabled4=0
chkEnabled5=0
chkEnabled6=0
chkEnabled7=0
chkEnabled8=0
chkEnabled9=0
chkEnabled10=0
[MaskEditBoxes]
mskDelay1=0025
mskDelay2=0025
mskDelay3=0025
mskDelay4=0025
mskDelay5=0025
mskDelay6=0025
mskDelay7=0025
mskDelay8=0025
mskDelay9=0025
mskDelay10=0025
[ComboBoxes]
cbSystem2=0
cbCommand2=0
cbSystem3=0
cbCommand3=0
cbSystem4=0
cbCommand4=0
cbSystem1=0
cbCommand1=0
cbSystem6=0
cbCommand6=0
cbSystem7=0
cbCommand7=0
cbSystem8=0
cbCommand8=0
cbSystem5=0
cbCommand5=0
cbSystem9=0
cbCommand9=0
cbSystem10=0
cbCommand10=0
[RadioGroups]
grpFormat=0
)");

// The value of that name; throws when there is none, so a test never runs on
// a value it did not mean.
TSettingValue& Named(TSettingValues& values, std::string_view name) {
    TSettingValue* value = FindSettingValue(values, name);
    if (value == nullptr) throw std::invalid_argument("no value " + std::string(name));
    return *value;
}

// The value as the file would hold it, to compare values of any kind.
std::string ValueOf(const TSettingValue& value) {
    // Check boxes give "1" or "0" and radio groups the decimal index, the form in which the load
    // cases write their Expected.
    switch (value.Kind) {
        case TControlKind::CheckBox: return value.Checked ? "1" : "0";
        case TControlKind::RadioGroup: return std::to_string(value.ItemIndex);
        default: return value.Text;
    }
}

// Sets the value to something other than the expected one, so that the
// load has to change it.
void SetOtherThan(TSettingValue& value, const std::string& expected) {
    // Each branch picks a value that cannot equal expected: the opposite check state, index 1 when
    // 0 is expected and 0 otherwise, or a text no case expects.
    switch (value.Kind) {
        case TControlKind::CheckBox: value.Checked = expected != "1"; break;
        case TControlKind::RadioGroup: value.ItemIndex = expected == "0" ? 1 : 0; break;
        default: value.Text = "something else"; break;
    }
}

// The bytes that a save of these values writes into a fresh folder.
std::string SaveOf(const TSettingValues& values) {
    const TTempFolder folder;
    SaveSettings(values, folder.File("TOVELKA.INI"));
    return ReadFileBytes(folder.File("TOVELKA.INI"));
}

TEST(SaveSettings, WritesTheInitialValuesInTheWindowsOrderWithCrLf) {
    // In this file the toggle boxes come before the enabled boxes, and the combo rows run 2, 3, 4,
    // 1, 6, 7, 8, 5, 9, 10; the save must repeat that order exactly.
    EXPECT_EQ(SaveOf(InitialSettingValues()), InitialFile);
}

TEST(SaveSettings, WritesEachKindInItsForm) {
    TSettingValues values = InitialSettingValues();
    Named(values, "chkEnabled1").Checked = true;
    Named(values, "cbSystem1").Text = " 12 ";
    Named(values, "mskDelay1").Text = "0 25";
    Named(values, "grpFormat").ItemIndex = -1;
    const std::string file = SaveOf(values);
    EXPECT_NE(file.find("\r\nchkEnabled1=1\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\ncbSystem1=\" 12 \"\r\n"), std::string::npos);  // quoted, so it reads back as it was
    EXPECT_NE(file.find("\r\nmskDelay1=0 25\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\ngrpFormat=-1\r\n"), std::string::npos);
}

// The file's last line is a key with no "=" and no line end, and keys are
// added after it: the line is finished first (found by fuzzing).
TEST(SaveSettings, FinishesALastLineWithoutEqualsBeforeAddingKeysAfterIt) {
    // Builds a file whose ComboBoxes section comes last and ends in a bare "cbCommand9", with no =
    // and no line end. The row-10 pair and the cbCommand9 line are cut from that section, and the
    // section is moved after RadioGroups.
    const std::size_t combos = InitialFile.find("[ComboBoxes]"), radios = InitialFile.find("[RadioGroups]");
    std::string comboSection = InitialFile.substr(combos, radios - combos);
    const std::string tenth = "cbSystem10=0\r\ncbCommand10=0\r\n";
    comboSection.erase(comboSection.find(tenth), tenth.size());
    const std::string ninth = "cbCommand9=0\r\n";
    // Erases from there to the end of the section; the row-10 pair is already gone, so only the
    // cbCommand9 line goes.
    comboSection.erase(comboSection.find(ninth));
    std::string before = InitialFile;
    before.erase(combos, radios - combos);
    before += comboSection + "cbCommand9";

    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    WriteFileBytes(path, before);
    SaveSettings(InitialSettingValues(), path);
    // The bare line gets =0 and CR LF first, so the missing row-10 keys start on lines of their
    // own.
    EXPECT_EQ(ReadFileBytes(path), before + "=0\r\n" + tenth);
}

TEST(SaveSettings, KeepsTheLinesOfAText) {
    // A text typed with line breaks must not add lines or keys to the file.
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    TSettingValues saved = InitialSettingValues();
    // The CR and LF are dropped, so the text stays on one line under ComboBoxes, and its
    // [CheckBoxes] and chkEnabled1=1 never read as a header or a key.
    Named(saved, "cbSystem1").Text = "1\r\n[CheckBoxes]\r\nchkEnabled1=1\n";
    SaveSettings(saved, path);
    EXPECT_NE(ReadFileBytes(path).find("\r\ncbSystem1=1[CheckBoxes]chkEnabled1=1\r\n"), std::string::npos);

    TSettingValues loaded = InitialSettingValues();
    LoadSettings(loaded, path);
    EXPECT_FALSE(Named(loaded, "chkEnabled1").Checked);
    EXPECT_EQ(Named(loaded, "cbSystem1").Text, "1[CheckBoxes]chkEnabled1=1");
}

TEST(SaveSettings, UpdatesAnExistingFileInPlaceAndKeepsEverythingElse) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    // The [Window] lines keep LF endings while the rest uses CR LF, which shows that untouched
    // lines keep their own endings.
    const std::string handWritten =
        WithCrLf("; tovelka settings, edited by hand\n") + "[Window]\nLeft=199\n\n" + WithCrLf(R"([RadioGroups]
GRPFORMAT = 0
[CheckBoxes]
chkEnabled3=1
; toggles
chkToggle1 = 0
chkUnknown=5

[ComboBoxes]
cbCommand1=12
cbSystem1="7"
)");
    WriteFileBytes(path, handWritten);

    TSettingValues values = InitialSettingValues();
    Named(values, "chkToggle1").Checked = true;
    Named(values, "grpFormat").ItemIndex = 1;
    Named(values, "cbSystem1").Text = "5";
    Named(values, "cbCommand1").Text = "12";
    SaveSettings(values, path);

    // Changed keys are rewritten where they stand, and GRPFORMAT keeps its spelling and blanks.
    // The quoted "7" becomes a bare 5, while chkUnknown and the comment stay. Keys the file lacks
    // follow the section's last entry, before its blank line, in the initial order, and the
    // missing MaskEditBoxes section is added at the end.
    const std::string expected =
        WithCrLf("; tovelka settings, edited by hand\n") + "[Window]\nLeft=199\n\n" + WithCrLf(R"([RadioGroups]
GRPFORMAT = 1
[CheckBoxes]
chkEnabled3=0
; toggles
chkToggle1 = 1
chkUnknown=5
chkToggle2=0
chkToggle3=0
chkToggle4=0
chkToggle5=0
chkToggle6=0
chkToggle7=0
chkToggle8=0
chkToggle9=0
chkToggle10=0
chkEnabled1=0
chkEnabled2=0
chkEnabled4=0
chkEnabled5=0
chkEnabled6=0
chkEnabled7=0
chkEnabled8=0
chkEnabled9=0
chkEnabled10=0

[ComboBoxes]
cbCommand1=12
cbSystem1=5
cbSystem2=0
cbCommand2=0
cbSystem3=0
cbCommand3=0
cbSystem4=0
cbCommand4=0
cbSystem6=0
cbCommand6=0
cbSystem7=0
cbCommand7=0
cbSystem8=0
cbCommand8=0
cbSystem5=0
cbCommand5=0
cbSystem9=0
cbCommand9=0
cbSystem10=0
cbCommand10=0
[MaskEditBoxes]
mskDelay1=0025
mskDelay2=0025
mskDelay3=0025
mskDelay4=0025
mskDelay5=0025
mskDelay6=0025
mskDelay7=0025
mskDelay8=0025
mskDelay9=0025
mskDelay10=0025
)");
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(SaveSettings, ThenLoadRestoresEveryValue) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    TSettingValues saved = InitialSettingValues();
    for (TSettingValue& value : saved) {
        const std::string& name = value.Name;
        // Checks the boxes whose names have an even length and gives each text the last two
        // characters of its name, such as "10" for cbSystem10 and "y1" for mskDelay1, so
        // neighbouring values differ.
        if (value.Kind == TControlKind::CheckBox) value.Checked = name.size() % 2 == 0;
        if (value.Kind == TControlKind::ComboBox || value.Kind == TControlKind::MaskEdit)
            value.Text = name.substr(name.size() - 2);
    }
    Named(saved, "grpFormat").ItemIndex = -1;
    // Texts that the reading rules would trim or unquote if they were written bare.
    Named(saved, "cbSystem1").Text = "  5  ";
    Named(saved, "cbCommand1").Text = "\"12\"";
    Named(saved, "mskDelay1").Text = "25\t";
    Named(saved, "cbCommand2").Text = "'";
    SaveSettings(saved, path);

    TSettingValues loaded = InitialSettingValues();
    LoadSettings(loaded, path);
    // ValueOf lets one check cover every kind, and the name printed on failure tells which control
    // failed.
    for (const TSettingValue& value : saved)
        EXPECT_EQ(ValueOf(Named(loaded, value.Name)), ValueOf(value)) << value.Name;
}

TEST(SaveSettings, ReportsAMissingFolderWithTheFullPath) {
    const TTempFolder folder;
    const std::string path = folder.File("missing/TOVELKA.INI");
    EXPECT_THROW_MSG(SaveSettings(InitialSettingValues(), path), EIniFileException, "Unable to write to " + path);
    // Unlike CreateSettingsFolders, a save does not create a missing folder.
    EXPECT_FALSE(fs::exists(folder.File("missing")));
}

TEST(SaveSettings, ReportsAFolderInTheFilesPlaceAndLeavesItAlone) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    // A folder in the file's place must make the save fail without removing the folder or what is
    // in it.
    fs::create_directory(path);
    WriteFileBytes(folder.File("TOVELKA.INI/inside"), "kept");
    EXPECT_THROW_MSG(SaveSettings(InitialSettingValues(), path), EIniFileException, "Unable to write to " + path);
    EXPECT_EQ(ReadFileBytes(folder.File("TOVELKA.INI/inside")), "kept");
}

// Lets no file in this process grow beyond the given size while it lives:
// the way to make a write fail for a process that may write anywhere.
class TFileSizeLimit {
public:
    // previous_ is filled so the destructor can restore it; only the soft limit is lowered.
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        // SIGXFSZ is ignored before the limit is lowered. By default a write past the limit ends
        // the process; with the signal ignored, the write fails with an error the save can report.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts back the limit and then the previous handler, reversing the constructor.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(SaveSettings, LeavesTheOldFileWholeWhenTheWriteFails) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    const std::string old = WithCrLf("[CheckBoxes]\nchkEnabled1=1\n");
    WriteFileBytes(path, old);
    const TSettingValues values = InitialSettingValues();
    {
        // 100 bytes is less than the file this save writes, so the write fails partway. The limit
        // is lifted at the closing brace, before the checks read any file.
        const TFileSizeLimit limit(100);
        EXPECT_THROW_MSG(SaveSettings(values, path), EIniFileException, "Unable to write to " + path);
    }
    EXPECT_EQ(ReadFileBytes(path), old);
    // Counting the folder's entries shows that the failed save left no file behind other than
    // TOVELKA.INI.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 1);
}

// One load: File is the whole profile, Control the value to check, and Expected its ValueOf form
// after loading.
struct LoadCase {
    std::string File;
    std::string Control;
    std::string Expected;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.Control << " from " << c.File;
}

class LoadSettingsCase : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsCase, RestoresTheValue) {
    const LoadCase& c = GetParam();
    const TTempFolder folder;
    WriteFileBytes(folder.File("TOVELKA.INI"), c.File);
    TSettingValues values = InitialSettingValues();
    // The value is first set away from Expected, so a load that skipped the key would fail.
    SetOtherThan(Named(values, c.Control), c.Expected);
    LoadSettings(values, folder.File("TOVELKA.INI"));
    EXPECT_EQ(ValueOf(Named(values, c.Control)), c.Expected) << c.File;
}

LoadCase CheckBox(const std::string& value, bool checked) {
    return {"[CheckBoxes]\r\nchkEnabled1=" + value + "\r\n", "chkEnabled1", checked ? "1" : "0"};
}
LoadCase Format(const std::string& value, int index) {
    return {"[RadioGroups]\r\ngrpFormat=" + value + "\r\n", "grpFormat", std::to_string(index)};
}

// A check box loads as checked for any nonzero integer shown, including -1, 0x10, $10 and a quoted
// "1" once unquoted; text that is not a whole integer, such as yes, 1.0 or an empty value, leaves
// it unchecked.
INSTANTIATE_TEST_SUITE_P(CheckBoxes, LoadSettingsCase,
                         testing::Values(CheckBox("1", true), CheckBox("2", true), CheckBox("-1", true),
                                         CheckBox("0x10", true), CheckBox("$10", true), CheckBox("\"1\"", true),
                                         CheckBox("0", false), CheckBox("yes", false), CheckBox("1.0", false),
                                         CheckBox("", false),
                                         LoadCase{"[checkboxes]\nCHKENABLED1=1\n", "chkEnabled1", "1"}));

// The index is held to the two items: 7 becomes 1, each negative value shown becomes -1, and text
// that is not an integer becomes 0; $FFFFFFFF reads as -1.
INSTANTIATE_TEST_SUITE_P(RadioGroups, LoadSettingsCase,
                         testing::Values(Format("1", 1), Format("7", 1), Format("-1", -1), Format("-5", -1),
                                         Format("abc", 0), Format("", 0), Format("$FFFFFFFF", -1)));

// Texts are trimmed and one pair of matching quotes is removed, and an empty value loads as empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, LoadSettingsCase,
    testing::Values(LoadCase{"[ComboBoxes]\r\ncbSystem1=  5  \r\n", "cbSystem1", "5"},
                    LoadCase{"[ComboBoxes]\r\ncbSystem1=\r\n", "cbSystem1", ""},
                    LoadCase{"[ComboBoxes]\r\ncbSystem1=99\r\n", "cbSystem1", "99"},
                    LoadCase{"[ComboBoxes]\r\ncbSystem1=\" 5 \"\r\n", "cbSystem1", " 5 "},
                    LoadCase{"[MaskEditBoxes]\nmskDelay1=25\n", "mskDelay1", "25"},
                    LoadCase{"[MaskEditBoxes]\nmskDelay1='0 25'\n", "mskDelay1", "0 25"},
                    // A key listed from a later line is read from its first line, which has no value.
                    LoadCase{"[MaskEditBoxes]\nmskDelay1\nmskDelay1=1234\n", "mskDelay1", "0000"},
                    LoadCase{"[ComboBoxes]\ncbCommand1\ncbCommand1=12\n", "cbCommand1", "0"}));

// A file saved by an editor that marks UTF-8 starts with EF BB BF.
const std::string Mark = "\xEF\xBB\xBF";

// Only the first line carries the mark, so these check that its header is still found.
INSTANTIATE_TEST_SUITE_P(ByteOrderMark, LoadSettingsCase,
                         testing::Values(LoadCase{Mark + "[CheckBoxes]\r\nchkEnabled1=1\r\n", "chkEnabled1", "1"},
                                         LoadCase{Mark + "[ComboBoxes]\ncbSystem1=7\n", "cbSystem1", "7"}));

TEST(SaveSettings, KeepsTheByteOrderMark) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    const TSettingValues values = InitialSettingValues();
    // A file holding only the mark and a file holding the mark plus the initial text both end up
    // as the mark plus the initial file: the mark stays in front and is not doubled.
    for (const std::string& before : {Mark, Mark + InitialFile}) {
        WriteFileBytes(path, before);
        SaveSettings(values, path);
        EXPECT_EQ(ReadFileBytes(path), Mark + InitialFile) << before.size();
    }
}

TEST(LoadSettings, SkipsKeysOfNoControlOrOfAnotherKind) {
    const TTempFolder folder;
    // A key counts only under its own kind's section. grpFormat under CheckBoxes, and chkEnabled3
    // and mskDelay3 under ComboBoxes, are skipped, and unknown names add no value, so the count
    // stays 51.
    WriteFileBytes(folder.File("TOVELKA.INI"), WithCrLf(R"([CheckBoxes]
chkFoo=1
mmCode=1
grpFormat=1
chkEnabled2=1
[ComboBoxes]
btnExit=Quit
chkEnabled3=1
mskDelay3=1
cbSystem3=9
)"));
    TSettingValues values = InitialSettingValues();
    LoadSettings(values, folder.File("TOVELKA.INI"));
    EXPECT_TRUE(Named(values, "chkEnabled2").Checked);
    EXPECT_EQ(Named(values, "cbSystem3").Text, "9");
    EXPECT_EQ(Named(values, "grpFormat").ItemIndex, 0);
    EXPECT_FALSE(Named(values, "chkEnabled3").Checked);
    EXPECT_EQ(Named(values, "mskDelay3").Text, "0025");
    EXPECT_EQ(values.size(), 51u);
}

TEST(LoadSettings, ReadsEachSectionWhereverItStandsAndEachKeyInFileOrder) {
    const TTempFolder folder;
    // The sections come in the reverse of the saved order and the combos out of row order; grp is
    // a near name that must not match grpFormat.
    WriteFileBytes(folder.File("TOVELKA.INI"),
                   "[RadioGroups]\ngrp=1\ngrpFormat=1\n[MaskEditBoxes]\nmskDelay2=0100\n"
                   "[ComboBoxes]\ncbSystem2=5\ncbSystem1=7\n[CheckBoxes]\nchkToggle2=1\n");
    TSettingValues values = InitialSettingValues();
    // True means a file was read.
    EXPECT_TRUE(LoadSettings(values, folder.File("TOVELKA.INI")));
    EXPECT_EQ(Named(values, "grpFormat").ItemIndex, 1);
    EXPECT_EQ(Named(values, "mskDelay2").Text, "0100");
    EXPECT_EQ(Named(values, "cbSystem2").Text, "5");
    EXPECT_EQ(Named(values, "cbSystem1").Text, "7");
    EXPECT_TRUE(Named(values, "chkToggle2").Checked);
}

TEST(LoadSettings, LeavesTheInitialValuesAndCreatesNoFileWhenThereIsNone) {
    const TTempFolder folder;
    TSettingValues values = InitialSettingValues();
    // With no file there, the load returns false and creates none, and the values still save
    // exactly as the initial file.
    EXPECT_FALSE(LoadSettings(values, folder.File("TOVELKA.INI")));
    EXPECT_FALSE(fs::exists(folder.File("TOVELKA.INI")));
    EXPECT_EQ(SaveOf(values), InitialFile);
}

TEST(LoadSettings, IgnoresAFileThatCannotBeRead) {
    const TTempFolder folder;
    // A folder in the file's place reads as no file at all: false, and no value changes.
    fs::create_directory(folder.File("TOVELKA.INI"));
    TSettingValues values = InitialSettingValues();
    EXPECT_FALSE(LoadSettings(values, folder.File("TOVELKA.INI")));
    EXPECT_EQ(SaveOf(values), InitialFile);
}

TEST(SettingsFilePath, IsBesideTheExecutableWhateverTheWorkingDirectory) {
    const TTempFolder folder;
    const fs::path before = fs::current_path();
    // Moving into the temporary folder shows the path does not depend on the working directory. It
    // is restored before the check, so a failure leaves later tests in the original directory.
    fs::current_path(folder.Path());
    const std::string path = SettingsFilePath();
    fs::current_path(before);
    // Both sides are compared as real paths, through fs::canonical of SETTINGS_TESTS_FOLDER.
    EXPECT_EQ(path, (fs::canonical(SETTINGS_TESTS_FOLDER) / "TOVELKA.INI").string());
}

}  // namespace
}  // namespace tovelka
