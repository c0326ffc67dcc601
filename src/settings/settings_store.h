#pragma once

#include "settings/settings_control.h"

#include <string>
#include <string_view>

namespace tovelka {

inline constexpr std::string_view SettingsFileName = "TOVELKA.INI";

// The settings file beside the running executable, whatever the working
// directory. Throws std::runtime_error when the executable's path is unknown.
std::string SettingsFilePath();

// The first control whose name equals the given one, A to Z in either case;
// nullptr when there is none.
TSettingsControl* FindControl(const TSettingsControls& controls, std::string_view name);

// Restores the controls from the file, section by section (check boxes,
// combo boxes, masked edits, radio groups), each key in file order. A key
// that names no control of its section's kind is skipped; a missing or
// unreadable file restores nothing. Never writes, never fails. Returns
// whether a settings file was there and read.
bool LoadSettings(const TSettingsControls& controls, const std::string& iniPath);

// Writes the value of every control of the four kinds, in the controls'
// order, into the file at iniPath (its full path). Entries already in the
// file keep their lines; everything else in the file stays as it is. The
// file is replaced in one step, so a failure leaves it as it was.
// Throws EIniFileException "Unable to write to <iniPath>".
void SaveSettings(const TSettingsControls& controls, const std::string& iniPath);

}  // namespace tovelka
