#include "settings/settings_store.h"

#include "settings/ini_file_exception.h"
#include "settings/parameter_controls.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace tovelka {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TTempFolder;
using test::WithCrLf;
using test::WriteBytes;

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

// A control of a kind the settings file does not keep, such as a memo or a
// button; the store must never set it.
class TOtherControl final : public TSettingsControl {
public:
    explicit TOtherControl(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    TControlKind Kind() const override { return TControlKind::Other; }
    void SetChecked(bool) override { ADD_FAILURE() << name_ << " was set"; }
    void SetText(const std::string&) override { ADD_FAILURE() << name_ << " was set"; }
    void SetItemIndex(int) override { ADD_FAILURE() << name_ << " was set"; }

private:
    std::string name_;
};

// The parameter controls with a memo and a button among them.
class TWindowControls {
public:
    TWindowControls() {
        list_ = parameters_.Controls();
        list_.insert(list_.begin(), &exit_);
        list_.insert(list_.begin() + 3, &code_);
    }
    const TSettingsControls& List() const { return list_; }
    TSettingsControl& operator[](std::string_view name) const { return *FindControl(list_, name); }

private:
    TParameterControls parameters_;
    TOtherControl exit_{"btnExit"};
    TOtherControl code_{"mmCode"};
    TSettingsControls list_;
};

// The value as the file would hold it, to compare controls of any kind.
std::string ValueOf(const TSettingsControl& control) {
    switch (control.Kind()) {
        case TControlKind::CheckBox: return control.GetChecked() ? "1" : "0";
        case TControlKind::RadioGroup: return std::to_string(control.GetItemIndex());
        default: return control.GetText();
    }
}

// Sets the control to something other than the expected value, so that the
// load has to change it.
void SetOtherThan(TSettingsControl& control, const std::string& expected) {
    switch (control.Kind()) {
        case TControlKind::CheckBox: control.SetChecked(expected != "1"); break;
        case TControlKind::RadioGroup: control.SetItemIndex(expected == "0" ? 1 : 0); break;
        default: control.SetText("something else"); break;
    }
}

std::string SaveOf(const TSettingsControls& controls) {
    const TTempFolder folder;
    SaveSettings(controls, folder.File("TOVELKA.INI"));
    return ReadBytes(folder.File("TOVELKA.INI"));
}

TEST(SaveSettings, WritesTheInitialValuesInTheWindowsOrderWithCrLf) {
    const TWindowControls controls;
    EXPECT_EQ(SaveOf(controls.List()), InitialFile);
}

TEST(SaveSettings, WritesEachKindInItsForm) {
    const TWindowControls controls;
    controls["chkEnabled1"].SetChecked(true);
    controls["cbSystem1"].SetText(" 12 ");
    controls["mskDelay1"].SetText("0 25");
    controls["grpFormat"].SetItemIndex(-1);
    const std::string file = SaveOf(controls.List());
    EXPECT_NE(file.find("\r\nchkEnabled1=1\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\ncbSystem1=\" 12 \"\r\n"), std::string::npos);  // quoted, so it reads back as it was
    EXPECT_NE(file.find("\r\nmskDelay1=0 25\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\ngrpFormat=-1\r\n"), std::string::npos);
}

TEST(SaveSettings, KeepsTheLinesOfAText) {
    // A text typed with line breaks must not add lines or keys to the file.
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    const TWindowControls saved;
    saved["cbSystem1"].SetText("1\r\n[CheckBoxes]\r\nchkEnabled1=1\n");
    SaveSettings(saved.List(), path);
    EXPECT_NE(ReadBytes(path).find("\r\ncbSystem1=1[CheckBoxes]chkEnabled1=1\r\n"), std::string::npos);

    const TWindowControls loaded;
    LoadSettings(loaded.List(), path);
    EXPECT_FALSE(loaded["chkEnabled1"].GetChecked());
    EXPECT_EQ(loaded["cbSystem1"].GetText(), "1[CheckBoxes]chkEnabled1=1");
}

TEST(SaveSettings, UpdatesAnExistingFileInPlaceAndKeepsEverythingElse) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    const std::string handWritten = WithCrLf("; tovelka settings, edited by hand\n") + "[Window]\nLeft=199\n\n" +
                                    WithCrLf(R"([RadioGroups]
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
    WriteBytes(path, handWritten);

    const TWindowControls controls;
    controls["chkToggle1"].SetChecked(true);
    controls["grpFormat"].SetItemIndex(1);
    controls["cbSystem1"].SetText("5");
    controls["cbCommand1"].SetText("12");
    SaveSettings(controls.List(), path);

    const std::string expected = WithCrLf("; tovelka settings, edited by hand\n") + "[Window]\nLeft=199\n\n" +
                                 WithCrLf(R"([RadioGroups]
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
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(SaveSettings, ThenLoadRestoresEveryValue) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    const TWindowControls saved;
    for (TSettingsControl* control : saved.List()) {
        const std::string name = control->Name();
        if (control->Kind() == TControlKind::CheckBox) control->SetChecked(name.size() % 2 == 0);
        if (control->Kind() == TControlKind::ComboBox || control->Kind() == TControlKind::MaskEdit)
            control->SetText(name.substr(name.size() - 2));
    }
    saved["grpFormat"].SetItemIndex(-1);
    // Texts that the reading rules would trim or unquote if they were written bare.
    saved["cbSystem1"].SetText("  5  ");
    saved["cbCommand1"].SetText("\"12\"");
    saved["mskDelay1"].SetText("25\t");
    saved["cbCommand2"].SetText("'");
    SaveSettings(saved.List(), path);

    const TWindowControls loaded;
    LoadSettings(loaded.List(), path);
    for (TSettingsControl* control : saved.List()) {
        if (control->Kind() != TControlKind::Other) {
            EXPECT_EQ(ValueOf(loaded[control->Name()]), ValueOf(*control)) << control->Name();
        }
    }
}

TEST(SaveSettings, ReportsAMissingFolderWithTheFullPath) {
    const TTempFolder folder;
    const std::string path = folder.File("missing/TOVELKA.INI");
    const TWindowControls controls;
    try {
        SaveSettings(controls.List(), path);
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_FALSE(fs::exists(folder.File("missing")));
}

TEST(SaveSettings, ReportsAFolderInTheFilesPlaceAndLeavesItAlone) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    fs::create_directory(path);
    WriteBytes(folder.File("TOVELKA.INI/inside"), "kept");
    const TWindowControls controls;
    try {
        SaveSettings(controls.List(), path);
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_EQ(ReadBytes(folder.File("TOVELKA.INI/inside")), "kept");
}

// Lets no file in this process grow beyond the given size while it lives:
// the way to make a write fail for a process that may write anywhere.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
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
    WriteBytes(path, old);
    const TWindowControls controls;

    std::string message;
    {
        const TFileSizeLimit limit(100);
        try {
            SaveSettings(controls.List(), path);
        } catch (const EIniFileException& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "Unable to write to " + path);
    EXPECT_EQ(ReadBytes(path), old);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++files;
    EXPECT_EQ(files, 1);
}

struct LoadCase {
    std::string File;
    std::string Control;
    std::string Expected;
};

class LoadSettingsCase : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsCase, RestoresTheValue) {
    const LoadCase& c = GetParam();
    const TTempFolder folder;
    WriteBytes(folder.File("TOVELKA.INI"), c.File);
    const TWindowControls controls;
    SetOtherThan(controls[c.Control], c.Expected);
    LoadSettings(controls.List(), folder.File("TOVELKA.INI"));
    EXPECT_EQ(ValueOf(controls[c.Control]), c.Expected) << c.File;
}

LoadCase CheckBox(const std::string& value, bool checked) {
    return {"[CheckBoxes]\r\nchkEnabled1=" + value + "\r\n", "chkEnabled1", checked ? "1" : "0"};
}
LoadCase Format(const std::string& value, int index) {
    return {"[RadioGroups]\r\ngrpFormat=" + value + "\r\n", "grpFormat", std::to_string(index)};
}

INSTANTIATE_TEST_SUITE_P(
    CheckBoxes, LoadSettingsCase,
    testing::Values(CheckBox("1", true), CheckBox("2", true), CheckBox("-1", true), CheckBox("0x10", true),
                    CheckBox("$10", true), CheckBox("\"1\"", true), CheckBox("0", false), CheckBox("yes", false),
                    CheckBox("1.0", false), CheckBox("", false),
                    LoadCase{"[checkboxes]\nCHKENABLED1=1\n", "chkEnabled1", "1"}));

INSTANTIATE_TEST_SUITE_P(RadioGroups, LoadSettingsCase,
                         testing::Values(Format("1", 1), Format("7", 1), Format("-1", -1), Format("-5", -1),
                                         Format("abc", 0), Format("", 0), Format("$FFFFFFFF", -1)));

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

INSTANTIATE_TEST_SUITE_P(ByteOrderMark, LoadSettingsCase,
                         testing::Values(LoadCase{Mark + "[CheckBoxes]\r\nchkEnabled1=1\r\n", "chkEnabled1", "1"},
                                         LoadCase{Mark + "[ComboBoxes]\ncbSystem1=7\n", "cbSystem1", "7"}));

TEST(SaveSettings, KeepsTheByteOrderMark) {
    const TTempFolder folder;
    const std::string path = folder.File("TOVELKA.INI");
    const TWindowControls controls;
    for (const std::string& before : {Mark, Mark + InitialFile}) {
        WriteBytes(path, before);
        SaveSettings(controls.List(), path);
        EXPECT_EQ(ReadBytes(path), Mark + InitialFile) << before.size();
    }
}

TEST(LoadSettings, SkipsKeysOfNoControlOrOfAnotherKind) {
    const TTempFolder folder;
    WriteBytes(folder.File("TOVELKA.INI"), WithCrLf(R"([CheckBoxes]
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
    const TWindowControls controls;
    LoadSettings(controls.List(), folder.File("TOVELKA.INI"));
    EXPECT_TRUE(controls["chkEnabled2"].GetChecked());
    EXPECT_EQ(controls["cbSystem3"].GetText(), "9");
    EXPECT_EQ(controls["grpFormat"].GetItemIndex(), 0);
    EXPECT_FALSE(controls["chkEnabled3"].GetChecked());
    EXPECT_EQ(controls["mskDelay3"].GetText(), "0025");
}

TEST(LoadSettings, RestoresSectionByKindAndEachKeyInFileOrder) {
    // Records the order in which values are set, as the window's change events would see it.
    std::vector<std::string> order;
    class TRecorder final : public TSettingsControl {
    public:
        TRecorder(std::string name, TControlKind kind, std::vector<std::string>& order)
            : name_(std::move(name)), kind_(kind), order_(order) {}
        std::string Name() const override { return name_; }
        TControlKind Kind() const override { return kind_; }
        void SetChecked(bool) override { order_.push_back(name_); }
        void SetText(const std::string&) override { order_.push_back(name_); }
        void SetItemIndex(int) override { order_.push_back(name_); }

    private:
        std::string name_;
        TControlKind kind_;
        std::vector<std::string>& order_;
    };
    TRecorder group("grp", TControlKind::RadioGroup, order), edit("msk", TControlKind::MaskEdit, order),
        combo1("cb1", TControlKind::ComboBox, order), combo2("cb2", TControlKind::ComboBox, order),
        box("chk", TControlKind::CheckBox, order);

    const TTempFolder folder;
    WriteBytes(folder.File("TOVELKA.INI"),
               "[RadioGroups]\ngrp=1\n[MaskEditBoxes]\nmsk=1\n[ComboBoxes]\ncb2=1\ncb1=1\n[CheckBoxes]\nchk=1\n");
    EXPECT_TRUE(LoadSettings({&group, &edit, &combo1, &combo2, &box}, folder.File("TOVELKA.INI")));
    EXPECT_EQ(order, (std::vector<std::string>{"chk", "cb2", "cb1", "msk", "grp"}));
}

TEST(LoadSettings, LeavesTheInitialValuesAndCreatesNoFileWhenThereIsNone) {
    const TTempFolder folder;
    const TWindowControls controls;
    EXPECT_FALSE(LoadSettings(controls.List(), folder.File("TOVELKA.INI")));
    EXPECT_FALSE(fs::exists(folder.File("TOVELKA.INI")));
    EXPECT_EQ(SaveOf(controls.List()), InitialFile);
}

TEST(LoadSettings, IgnoresAFileThatCannotBeRead) {
    const TTempFolder folder;
    fs::create_directory(folder.File("TOVELKA.INI"));
    const TWindowControls controls;
    EXPECT_FALSE(LoadSettings(controls.List(), folder.File("TOVELKA.INI")));
    EXPECT_EQ(SaveOf(controls.List()), InitialFile);
}

TEST(SettingsFilePath, IsBesideTheExecutableWhateverTheWorkingDirectory) {
    const TTempFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    const std::string path = SettingsFilePath();
    fs::current_path(before);
    EXPECT_EQ(path, (fs::canonical(SETTINGS_TESTS_FOLDER) / "TOVELKA.INI").string());
}

}  // namespace
}  // namespace tovelka
