#pragma once

#include <string>
#include <vector>

namespace tovelka {

// The four kinds of control whose values the settings file keeps.
enum class TControlKind { Other, CheckBox, ComboBox, MaskEdit, RadioGroup };

// What the settings store needs of one of the window's controls. Only the
// value members of the control's own kind are ever called.
class TSettingsControl {
public:
    virtual ~TSettingsControl() = default;

    virtual std::string Name() const = 0;
    virtual TControlKind Kind() const = 0;

    // Check box: Checked.
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool) {}
    // Combo box: Text. Masked edit: EditText (taken unchanged, any length).
    virtual std::string GetText() const { return {}; }
    virtual void SetText(const std::string&) {}
    // Radio group: ItemIndex, -1 for no item; the control clamps what it is given.
    virtual int GetItemIndex() const { return -1; }
    virtual void SetItemIndex(int) {}
};

// The window's controls in the window's own order.
using TSettingsControls = std::vector<TSettingsControl*>;

}  // namespace tovelka
