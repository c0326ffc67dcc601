#pragma once

#include "settings/settings_control.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tovelka {

// Controls that only hold their values, for working with the settings file
// without a window. They behave as the window's controls do when the program
// sets a value.

class TPlainCheckBox final : public TSettingsControl {
public:
    explicit TPlainCheckBox(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    TControlKind Kind() const override { return TControlKind::CheckBox; }
    bool GetChecked() const override { return checked_; }
    void SetChecked(bool checked) override { checked_ = checked; }

private:
    std::string name_;
    bool checked_ = false;
};

// A combo box's Text or a masked edit's EditText: any text, taken unchanged.
class TPlainTextControl final : public TSettingsControl {
public:
    TPlainTextControl(std::string name, TControlKind kind, std::string text)
        : name_(std::move(name)), kind_(kind), text_(std::move(text)) {}
    std::string Name() const override { return name_; }
    TControlKind Kind() const override { return kind_; }
    std::string GetText() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string name_;
    TControlKind kind_;
    std::string text_;
};

// The item index is clamped to -1 (no item) .. the last item.
class TPlainRadioGroup final : public TSettingsControl {
public:
    TPlainRadioGroup(std::string name, int itemCount, int itemIndex)
        : name_(std::move(name)), itemCount_(itemCount), itemIndex_(itemIndex) {}
    std::string Name() const override { return name_; }
    TControlKind Kind() const override { return TControlKind::RadioGroup; }
    int GetItemIndex() const override { return itemIndex_; }
    void SetItemIndex(int index) override { itemIndex_ = std::clamp(index, -1, itemCount_ - 1); }

private:
    std::string name_;
    int itemCount_;
    int itemIndex_;
};

}  // namespace tovelka
