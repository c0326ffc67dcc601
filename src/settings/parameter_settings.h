#pragma once

#include "codegen/code_line.h"
#include "settings/setting_value.h"

#include <string>
#include <vector>

namespace tovelka {

// What the window reads of its parameters to build the code line: the
// format group's item index and the ten rows.
struct TParameterSettings {
    int FormatIndex = 0;
    std::vector<TRowTexts> Rows;  // RowCount rows, row 1 first
};

// The parameters among the window's values (InitialSettingValues() or a list
// loaded onto them). Throws std::invalid_argument naming a value that is
// missing or of another kind.
TParameterSettings ParameterSettingsOf(const TSettingValues& values);

// The parameters after loading the settings file onto the initial values.
// Never fails but for std::bad_alloc: a missing or unreadable file leaves the
// initial values.
TParameterSettings LoadParameterSettings(const std::string& iniPath);

}  // namespace tovelka
