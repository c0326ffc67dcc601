/*
 * Turns a list of setting values into the format index and the row texts that the code line is
 * built from. Each control is looked up by name and must have the expected kind.
 * LoadParameterSettings first builds the initial values, lays the settings file over them, and
 * then reads the result the same way.
 */
#include "settings/parameter_settings.h"

#include "settings/parameter_table.h"
#include "settings/settings_store.h"

#include <stdexcept>
#include <string_view>

namespace tovelka {
namespace {

const TSettingValue& ValueNamed(const TSettingValues& values, std::string_view name, TControlKind kind) {
    const TSettingValue* value = FindSettingValue(values, name);
    // A value found under the right name but with another kind is treated as missing, because only
    // the member of its own kind holds anything.
    if (value == nullptr || value->Kind != kind)
        throw std::invalid_argument("no setting '" + std::string(name) + "' of its kind");
    return *value;
}

}  // namespace

TParameterSettings ParameterSettingsOf(const TSettingValues& values) {
    TParameterSettings settings;
    settings.FormatIndex = ValueNamed(values, "grpFormat", TControlKind::RadioGroup).ItemIndex;
    // Both lambdas capture values by reference and throw through ValueNamed, so the first bad name
    // stops the whole conversion.
    auto checked = [&](const std::string& name) { return ValueNamed(values, name, TControlKind::CheckBox).Checked; };
    auto text = [&](const std::string& name, TControlKind kind) { return ValueNamed(values, name, kind).Text; };
    // Rows are pushed for n = 1 .. RowCount in turn, so Rows[n - 1] is row n whatever order the
    // values list has.
    for (int n = 1; n <= RowCount; ++n) {
        const std::string number = std::to_string(n);
        settings.Rows.push_back(TRowTexts{checked("chkEnabled" + number), checked("chkToggle" + number),
                                          text("cbSystem" + number, TControlKind::ComboBox),
                                          text("cbCommand" + number, TControlKind::ComboBox),
                                          text("mskDelay" + number, TControlKind::MaskEdit)});
    }
    return settings;
}

TParameterSettings LoadParameterSettings(const std::string& iniPath) {
    TSettingValues values = InitialSettingValues();
    // The file is loaded onto the initial list, so a control that the file does not name keeps its
    // initial value.
    LoadSettings(values, iniPath);
    return ParameterSettingsOf(values);
}

}  // namespace tovelka
