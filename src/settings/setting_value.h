#pragma once

#include "settings/ascii_case.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovelka {

// The four kinds of control whose values the settings file keeps.
enum class TControlKind { CheckBox, ComboBox, MaskEdit, RadioGroup };

// The value of one of the window's parameter controls as the settings file
// keeps it. Only the value member of its kind counts.
struct TSettingValue {
    std::string Name;
    TControlKind Kind = TControlKind::CheckBox;
    bool Checked = false;  // check box
    std::string Text;      // combo box: Text; masked edit: EditText (any text, any length)
    int ItemIndex = -1;    // radio group: -1 for no item
    int ItemCount = 0;     // radio group: its items; ItemIndex stays within -1 .. ItemCount - 1

    friend bool operator==(const TSettingValue&, const TSettingValue&) = default;
};

// Values in the window's order, which is the order they are written in.
using TSettingValues = std::vector<TSettingValue>;

// The first value whose name equals the given one, A to Z in either case;
// nullptr when there is none.
inline const TSettingValue* FindSettingValue(const TSettingValues& values, std::string_view name) {
    for (const TSettingValue& value : values)
        if (SameTextIgnoringCase(value.Name, name)) return &value;
    return nullptr;
}

inline TSettingValue* FindSettingValue(TSettingValues& values, std::string_view name) {
    return const_cast<TSettingValue*>(FindSettingValue(std::as_const(values), name));
}

}  // namespace tovelka
