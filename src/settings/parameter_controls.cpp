#include "settings/parameter_controls.h"

#include "settings/settings_store.h"

#include <string>
#include <string_view>

namespace tovelka {
namespace {

// The parameter controls in the order in which the window holds them, its
// labels, buttons, code memo and save dialog left out. The combo boxes of
// rows 1 and 5 stand further down than those of the other rows.
constexpr std::string_view WindowOrder[] = {
    "chkToggle1",  "mskDelay1",                                   //
    "cbSystem2",   "cbCommand2",  "chkToggle2",  "mskDelay2",     //
    "cbSystem3",   "cbCommand3",  "chkToggle3",  "mskDelay3",     //
    "cbSystem4",   "cbCommand4",  "chkToggle4",  "mskDelay4",     //
    "cbSystem1",   "cbCommand1",  "chkToggle5",  "mskDelay5",     //
    "cbSystem6",   "cbCommand6",  "chkToggle6",  "mskDelay6",     //
    "cbSystem7",   "cbCommand7",  "chkToggle7",  "mskDelay7",     //
    "cbSystem8",   "cbCommand8",  "chkToggle8",  "mskDelay8",     //
    "cbSystem5",   "cbCommand5",                                  //
    "cbSystem9",   "cbCommand9",  "chkToggle9",  "mskDelay9",     //
    "cbSystem10",  "cbCommand10", "chkToggle10", "mskDelay10",    //
    "chkEnabled1", "chkEnabled2", "chkEnabled3", "chkEnabled4", "chkEnabled5",
    "chkEnabled6", "chkEnabled7", "chkEnabled8", "chkEnabled9", "chkEnabled10",
    "grpFormat",
};

constexpr int FormatItemCount = 2;  // "Pronto", "Internal"

// Each name carries its control's type prefix.
std::unique_ptr<TSettingsControl> MakeControl(std::string_view name) {
    const std::string text(name);
    if (name.starts_with("chk")) return std::make_unique<TPlainCheckBox>(text);
    if (name.starts_with("cb")) return std::make_unique<TPlainTextControl>(text, TControlKind::ComboBox, "0");
    if (name.starts_with("msk")) return std::make_unique<TPlainTextControl>(text, TControlKind::MaskEdit, "0025");
    return std::make_unique<TPlainRadioGroup>(text, FormatItemCount, 0);
}

}  // namespace

TParameterControls::TParameterControls() {
    for (std::string_view name : WindowOrder) {
        owned_.push_back(MakeControl(name));
        controls_.push_back(owned_.back().get());
    }
    for (int n = 1; n <= RowCount; ++n) {
        const std::string number = std::to_string(n);
        rows_[n - 1] = TRow{FindControl(controls_, "chkEnabled" + number), FindControl(controls_, "chkToggle" + number),
                            FindControl(controls_, "cbSystem" + number), FindControl(controls_, "cbCommand" + number),
                            FindControl(controls_, "mskDelay" + number)};
    }
    format_ = FindControl(controls_, "grpFormat");
}

int TParameterControls::FormatIndex() const { return format_->GetItemIndex(); }

std::vector<TRowTexts> TParameterControls::Rows() const {
    std::vector<TRowTexts> rows;
    for (const TRow& row : rows_)
        rows.push_back(TRowTexts{row.Enabled->GetChecked(), row.Toggle->GetChecked(), row.System->GetText(),
                                 row.Command->GetText(), row.Delay->GetText()});
    return rows;
}

}  // namespace tovelka
