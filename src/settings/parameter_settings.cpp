#include "settings/parameter_settings.h"

#include "settings/parameter_controls.h"
#include "settings/settings_store.h"

namespace tovelka {

TParameterSettings LoadParameterSettings(const std::string& iniPath) {
    const TParameterControls controls;
    LoadSettings(controls.Controls(), iniPath);
    return TParameterSettings{controls.FormatIndex(), controls.Rows()};
}

}  // namespace tovelka
