#pragma once

#include "settings/settings_control.h"
#include "ui/vcl/component.h"

#include <memory>

namespace tovelka {

// The settings store's view of a component: name, kind and the value member
// of its kind (Checked, Text, EditText or ItemIndex). Values set through it
// raise no event.
std::unique_ptr<TSettingsControl> MakeSettingsControl(TComponent& component);

}  // namespace tovelka
