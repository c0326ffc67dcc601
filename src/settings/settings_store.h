#pragma once

#include "settings/setting_value.h"

#include <string>
#include <string_view>

namespace tovelka {

inline constexpr std::string_view SettingsFileName = "TOVELKA.INI";

// TOVELKA.INI beside the running executable, whatever the working
// directory: the settings file of a copy that may write there (see
// settings_location.h for where else it may be). Throws std::runtime_error
// when the executable's path is unknown.
std::string SettingsFilePath();

// Reads the file onto the values, section by section (check boxes, combo
// boxes, masked edits, radio groups), each key in file order: a check box is
// checked by any number but 0, a text is taken as it stands, a radio group's
// index is clamped to -1 .. its last item; a text that is not a number reads
// as 0, and a key listed without a value as "0" ("0000" for a masked edit).
// A key that names no value of its section's kind is skipped; a missing or
// unreadable file changes nothing. The values keep their order and number.
// Never writes, never fails but for std::bad_alloc. Returns whether a
// settings file was there and read.
bool LoadSettings(TSettingValues& values, const std::string& iniPath);

// Writes every value, in the list's order, into the file at iniPath (its
// full path). Entries already in the file keep their lines; everything else
// in the file stays as it is. The file is replaced in one step, so a failure
// leaves it as it was.
// Throws EIniFileException "Unable to write to <iniPath>".
void SaveSettings(const TSettingValues& values, const std::string& iniPath);

}  // namespace tovelka
