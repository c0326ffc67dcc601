/*
 * Tests how the settings values become the generator's parameters. ParameterSettingsOf turns the
 * control values into a format index and RowCount row texts, and LoadParameterSettings first reads
 * a settings file onto the initial values, then does the same. Rows are compared whole through the
 * operator== and PrintTo below.
 */
#include "settings/parameter_settings.h"

#include "settings/parameter_table.h"
#include "settings/settings_store.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace tovelka {

// Found by argument lookup, for comparing and printing rows in expectations.
static bool operator==(const TRowTexts& a, const TRowTexts& b) {
    // All five fields must match. If one were left out, a row read from another row's control
    // could pass the vector comparison.
    return a.Enabled == b.Enabled && a.Toggle == b.Toggle && a.System == b.System && a.Command == b.Command &&
           a.Delay == b.Delay;
}

static void PrintTo(const TRowTexts& row, std::ostream* out) {
    *out << "{" << row.Enabled << ", " << row.Toggle << ", \"" << row.System << "\", \"" << row.Command << "\", \""
         << row.Delay << "\"}";
}

namespace {

using test::TTempFolder;
using test::WriteFileBytes;

// The initial texts of each row: unchecked, no toggle, system and command "0" and delay "0025", as
// in a save of the initial values.
const TRowTexts InitialRow{false, false, "0", "0", "0025"};

TEST(InitialSettingValues, AreTheWindowsFiftyOneControlsAtTheirInitialValues) {
    const TSettingValues values = InitialSettingValues();
    // Ten rows of five controls plus grpFormat make the 51 values; grpFormat offers two items, so
    // the index is 0 or 1.
    EXPECT_EQ(values.size(), 51u);
    const TParameterSettings settings = ParameterSettingsOf(values);
    EXPECT_EQ(settings.FormatIndex, 0);
    EXPECT_EQ(settings.Rows, std::vector<TRowTexts>(RowCount, InitialRow));
    EXPECT_EQ(FindSettingValue(values, "grpFormat")->ItemCount, 2);
}

TEST(LoadParameterSettings, GivesTheInitialValuesWithoutAFile) {
    const TTempFolder folder;
    const TParameterSettings settings = LoadParameterSettings(folder.File("TOVELKA.INI"));
    EXPECT_EQ(settings.FormatIndex, 0);
    EXPECT_EQ(settings.Rows, std::vector<TRowTexts>(RowCount, InitialRow));
}

TEST(LoadParameterSettings, ReadsEachRowFromItsOwnValues) {
    // Every row different, so that a row read from another row's controls shows.
    std::vector<TRowTexts> expected;
    TSettingValues saved = InitialSettingValues();
    for (int n = 1; n <= RowCount; ++n) {
        const std::string number = std::to_string(n);
        // For n = 3 the row is {true, true, "3", "103", "0 3"}: enabled on odd rows, toggled on
        // every third row, and texts that name the row.
        const TRowTexts row{n % 2 == 1, n % 3 == 0, number, std::to_string(100 + n), "0 " + number};
        FindSettingValue(saved, "chkEnabled" + number)->Checked = row.Enabled;
        FindSettingValue(saved, "chkToggle" + number)->Checked = row.Toggle;
        FindSettingValue(saved, "cbSystem" + number)->Text = row.System;
        FindSettingValue(saved, "cbCommand" + number)->Text = row.Command;
        FindSettingValue(saved, "mskDelay" + number)->Text = row.Delay;
        expected.push_back(row);
    }
    // Format 1 differs from the initial 0, so the index can only have come from the file.
    FindSettingValue(saved, "grpFormat")->ItemIndex = 1;
    const TTempFolder folder;
    SaveSettings(saved, folder.File("TOVELKA.INI"));

    const TParameterSettings settings = LoadParameterSettings(folder.File("TOVELKA.INI"));
    EXPECT_EQ(settings.FormatIndex, 1);
    EXPECT_EQ(settings.Rows, expected);
}

TEST(LoadParameterSettings, AppliesTheFileOntoTheInitialValues) {
    const TTempFolder folder;
    WriteFileBytes(folder.File("TOVELKA.INI"), "[radiogroups]\ngrpformat=7\n[CheckBoxes]\nchkEnabled5=1\n");
    const TParameterSettings settings = LoadParameterSettings(folder.File("TOVELKA.INI"));
    // grpformat=7 lies past the last of the two items and comes back as 1; the lower-case section
    // and key names still match.
    EXPECT_EQ(settings.FormatIndex, 1);
    std::vector<TRowTexts> expected(RowCount, InitialRow);
    // chkEnabled5 belongs to the fifth row, at index 4; every other row keeps its initial texts.
    expected[4].Enabled = true;
    EXPECT_EQ(settings.Rows, expected);
}

}  // namespace
}  // namespace tovelka
