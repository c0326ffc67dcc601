#include "settings/parameter_settings.h"

namespace tovelka {

// Placeholder until the settings store lands: the window's initial values.
TParameterSettings LoadParameterSettings(const std::string&) {
    TParameterSettings settings;
    settings.Rows.assign(RowCount, TRowTexts{false, false, "0", "0", "0025"});
    return settings;
}

}  // namespace tovelka
