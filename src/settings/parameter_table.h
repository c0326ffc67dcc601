#pragma once

#include "settings/setting_value.h"

namespace tovelka {

// The window's 51 parameter controls at their initial values, in the order
// the window creates them (and the settings file is written in): every check
// box unchecked, every combo box "0", every delay field "0025", the format
// group at item 0 (Pronto) of 2. The one place that names them and gives
// their kinds. Never fails but for std::bad_alloc.
TSettingValues InitialSettingValues();

}  // namespace tovelka
