/*
 * Builds one plain control for each parameter name in the window's component order, so that the
 * settings store can read and set them as it would the window's own controls. owned_ holds the
 * controls and controls_ lists the same objects as raw pointers in that order. rows_ and format_
 * are looked up by name among those pointers, which is why copying is deleted. FormatIndex and
 * Rows read the current values back out, for example after a load.
 */
#include "settings/parameter_controls.h"

#include "settings/settings_store.h"
#include "settings/window_components.h"

#include <string>
#include <string_view>

namespace tovelka {
namespace {

// The format group gets two items, so SetItemIndex clamps anything it is given to -1 .. 1.
constexpr int FormatItemCount = 2;  // "Pronto", "Internal"

// Each name carries its control's type prefix.
std::unique_ptr<TSettingsControl> MakeControl(std::string_view name) {
    // The prefixes are tried in this order, and a name with none of them becomes the radio group,
    // which is how grpFormat is built.
    const std::string text(name);
    if (name.starts_with("chk")) return std::make_unique<TPlainCheckBox>(text);
    if (name.starts_with("cb")) return std::make_unique<TPlainTextControl>(text, TControlKind::ComboBox, "0");
    if (name.starts_with("msk")) return std::make_unique<TPlainTextControl>(text, TControlKind::MaskEdit, "0025");
    return std::make_unique<TPlainRadioGroup>(text, FormatItemCount, 0);
}

}  // namespace

TParameterControls::TParameterControls() {
    for (std::string_view name : WindowComponentOrder) {
        // Other components are skipped, so controls_ keeps the window's order with only parameter
        // controls in it.
        if (!IsParameterControlName(name)) continue;
        owned_.push_back(MakeControl(name));
        // The pointer names the heap object, not the unique_ptr, so it stays valid as owned_
        // grows.
        controls_.push_back(owned_.back().get());
    }
    for (int n = 1; n <= RowCount; ++n) {
        const std::string number = std::to_string(n);
        // Row n takes the five names with n appended; n = 3 gives chkEnabled3, chkToggle3,
        // cbSystem3, cbCommand3 and mskDelay3.
        rows_[n - 1] = TRow{FindControl(controls_, "chkEnabled" + number), FindControl(controls_, "chkToggle" + number),
                            FindControl(controls_, "cbSystem" + number), FindControl(controls_, "cbCommand" + number),
                            FindControl(controls_, "mskDelay" + number)};
    }
    format_ = FindControl(controls_, "grpFormat");
}

int TParameterControls::FormatIndex() const { return format_->GetItemIndex(); }

// The values are copied out at the moment of the call, row 1 first.
std::vector<TRowTexts> TParameterControls::Rows() const {
    std::vector<TRowTexts> rows;
    for (const TRow& row : rows_)
        rows.push_back(TRowTexts{row.Enabled->GetChecked(), row.Toggle->GetChecked(), row.System->GetText(),
                                 row.Command->GetText(), row.Delay->GetText()});
    return rows;
}

}  // namespace tovelka
