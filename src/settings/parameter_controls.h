#pragma once

#include "codegen/code_line.h"
#include "settings/plain_controls.h"
#include "settings/settings_control.h"

#include <array>
#include <memory>
#include <vector>

namespace tovelka {

// The window's 51 parameter controls as plain controls, in the window's order
// and at the window's initial values: every check box unchecked, every combo
// box "0", every delay field "0025", the format group at item 0 of 2.
class TParameterControls {
public:
    TParameterControls();
    TParameterControls(const TParameterControls&) = delete;
    TParameterControls& operator=(const TParameterControls&) = delete;

    const TSettingsControls& Controls() const { return controls_; }

    // What the window reads: the format group's item index and the ten rows.
    int FormatIndex() const;
    std::vector<TRowTexts> Rows() const;

private:
    struct TRow {
        const TSettingsControl* Enabled = nullptr;
        const TSettingsControl* Toggle = nullptr;
        const TSettingsControl* System = nullptr;
        const TSettingsControl* Command = nullptr;
        const TSettingsControl* Delay = nullptr;
    };

    std::vector<std::unique_ptr<TSettingsControl>> owned_;
    TSettingsControls controls_;
    std::array<TRow, RowCount> rows_;
    const TSettingsControl* format_ = nullptr;
};

}  // namespace tovelka
