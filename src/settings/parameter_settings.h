#pragma once

#include "codegen/code_line.h"

#include <string>
#include <vector>

namespace tovelka {

// The window's parameters as they stand after loading a settings file onto
// the initial values: the format group's item index and the ten rows.
struct TParameterSettings {
    int FormatIndex = 0;
    std::vector<TRowTexts> Rows;  // RowCount rows, row 1 first
};

// Never fails: a missing or unreadable file leaves the initial values.
TParameterSettings LoadParameterSettings(const std::string& iniPath);

}  // namespace tovelka
