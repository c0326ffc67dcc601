#include "settings/parameter_settings.h"

#include "settings/parameter_controls.h"
#include "settings/settings_store.h"
#include "test_files.h"

#include <gtest/gtest.h>

namespace tovelka {

// Found by argument lookup, for comparing and printing rows in expectations.
static bool operator==(const TRowTexts& a, const TRowTexts& b) {
    return a.Enabled == b.Enabled && a.Toggle == b.Toggle && a.System == b.System && a.Command == b.Command &&
           a.Delay == b.Delay;
}

static void PrintTo(const TRowTexts& row, std::ostream* out) {
    *out << "{" << row.Enabled << ", " << row.Toggle << ", \"" << row.System << "\", \"" << row.Command << "\", \""
         << row.Delay << "\"}";
}

namespace {

using test::TTempFolder;
using test::WriteBytes;

const TRowTexts InitialRow{false, false, "0", "0", "0025"};

TEST(ParameterControls, AreTheWindowsFiftyOneControlsAtTheirInitialValues) {
    const TParameterControls controls;
    EXPECT_EQ(controls.Controls().size(), 51u);
    EXPECT_EQ(controls.FormatIndex(), 0);
    EXPECT_EQ(controls.Rows(), std::vector<TRowTexts>(RowCount, InitialRow));
}

TEST(ParameterControls, ClampTheFormatIndexToTheTwoItems) {
    const TParameterControls controls;
    TSettingsControl& format = *FindControl(controls.Controls(), "grpFormat");
    format.SetItemIndex(7);
    EXPECT_EQ(controls.FormatIndex(), 1);
    format.SetItemIndex(-5);
    EXPECT_EQ(controls.FormatIndex(), -1);
}

TEST(LoadParameterSettings, GivesTheInitialValuesWithoutAFile) {
    const TTempFolder folder;
    const TParameterSettings settings = LoadParameterSettings(folder.File("TOVELKA.INI"));
    EXPECT_EQ(settings.FormatIndex, 0);
    EXPECT_EQ(settings.Rows, std::vector<TRowTexts>(RowCount, InitialRow));
}

TEST(LoadParameterSettings, ReadsEachRowFromItsOwnControls) {
    // Every row different, so that a row read from another row's controls shows.
    std::vector<TRowTexts> expected;
    const TParameterControls saved;
    for (int n = 1; n <= RowCount; ++n) {
        const std::string number = std::to_string(n);
        const TRowTexts row{n % 2 == 1, n % 3 == 0, number, std::to_string(100 + n), "0 " + number};
        FindControl(saved.Controls(), "chkEnabled" + number)->SetChecked(row.Enabled);
        FindControl(saved.Controls(), "chkToggle" + number)->SetChecked(row.Toggle);
        FindControl(saved.Controls(), "cbSystem" + number)->SetText(row.System);
        FindControl(saved.Controls(), "cbCommand" + number)->SetText(row.Command);
        FindControl(saved.Controls(), "mskDelay" + number)->SetText(row.Delay);
        expected.push_back(row);
    }
    FindControl(saved.Controls(), "grpFormat")->SetItemIndex(1);
    const TTempFolder folder;
    SaveSettings(saved.Controls(), folder.File("TOVELKA.INI"));

    const TParameterSettings settings = LoadParameterSettings(folder.File("TOVELKA.INI"));
    EXPECT_EQ(settings.FormatIndex, 1);
    EXPECT_EQ(settings.Rows, expected);
}

TEST(LoadParameterSettings, AppliesTheFileOntoTheInitialValues) {
    const TTempFolder folder;
    WriteBytes(folder.File("TOVELKA.INI"), "[radiogroups]\ngrpformat=7\n[CheckBoxes]\nchkEnabled5=1\n");
    const TParameterSettings settings = LoadParameterSettings(folder.File("TOVELKA.INI"));
    EXPECT_EQ(settings.FormatIndex, 1);
    std::vector<TRowTexts> expected(RowCount, InitialRow);
    expected[4].Enabled = true;
    EXPECT_EQ(settings.Rows, expected);
}

}  // namespace
}  // namespace tovelka
