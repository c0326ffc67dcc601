/*
 * Wraps a component in the settings store's view. MakeSettingsControl picks an adapter by the
 * component's dynamic type. Each adapter passes name and kind through to the component, and reads
 * or writes the one value member of its kind by casting back to that type. The two text adapters
 * share TTextSettings, which keeps the bytes last set when they do not survive the trip through
 * QString. It gives those bytes back for as long as the control still shows the converted text.
 */
#include "ui/vcl/settings_adapter.h"

#include "ui/vcl/check_box.h"
#include "ui/vcl/combo_box.h"
#include "ui/vcl/mask_edit.h"
#include "ui/vcl/qt_text.h"
#include "ui/vcl/radio_group.h"

#include <optional>

namespace tovelka {

namespace {

class TComponentSettings : public TSettingsControl {
public:
    explicit TComponentSettings(TComponent& component) : component_(component) {}

    std::string Name() const override { return component_.Name(); }
    TControlKind Kind() const override { return component_.Kind(); }

protected:
    template <class T>
    T& As() const {
        // The cast is unchecked; each subclass that calls it is built only by MakeSettingsControl,
        // after a dynamic_cast to its own T has succeeded.
        return static_cast<T&>(component_);
    }

private:
    TComponent& component_;
};

class TCheckBoxSettings : public TComponentSettings {
public:
    using TComponentSettings::TComponentSettings;
    bool GetChecked() const override { return As<TCheckBox>().Checked(); }
    void SetChecked(bool checked) override { As<TCheckBox>().SetChecked(checked); }
};

// A text control shows Unicode, so bytes of the file that are not UTF-8
// show as replacement characters. While the control still shows what such a
// value turned into, the file gets back the very bytes it was read from.
class TTextSettings : public TComponentSettings {
public:
    using TComponentSettings::TComponentSettings;

    std::string GetText() const override {
        std::string shown = Shown();
        // If the user has since edited the text, the shown text no longer matches the saved copy,
        // so the edit is returned rather than the old bytes.
        if (restored_ && shown == restored_->Shown) return restored_->Bytes;
        return shown;
    }
    void SetText(const std::string& text) override {
        Show(text);
        // Reset on every set, so that a later text that converts exactly drops the bytes saved for
        // an earlier one.
        restored_.reset();
        // A copy is kept only when converting to QString and back changes the text. Its Shown part
        // is read back from the control after Show, so it compares equal to what Shown() later
        // returns even if the control altered the text further.
        if (ToStdString(ToQString(text)) != text) restored_ = TRestored{text, Shown()};
    }

protected:
    virtual std::string Shown() const = 0;
    virtual void Show(const std::string& text) = 0;

private:
    struct TRestored {
        std::string Bytes;
        std::string Shown;
    };
    std::optional<TRestored> restored_;
};

class TComboBoxSettings : public TTextSettings {
public:
    using TTextSettings::TTextSettings;

private:
    std::string Shown() const override { return As<TComboBox>().Text(); }
    void Show(const std::string& text) override { As<TComboBox>().SetText(text); }
};

class TMaskEditSettings : public TTextSettings {
public:
    using TTextSettings::TTextSettings;

private:
    std::string Shown() const override { return As<TMaskEdit>().EditText(); }
    void Show(const std::string& text) override { As<TMaskEdit>().RestoreEditText(text); }
};

class TRadioGroupSettings : public TComponentSettings {
public:
    using TComponentSettings::TComponentSettings;
    int GetItemIndex() const override { return As<TRadioGroup>().ItemIndex(); }
    void SetItemIndex(int index) override { As<TRadioGroup>().SetItemIndex(index); }
};

}  // namespace

std::unique_ptr<TSettingsControl> MakeSettingsControl(TComponent& component) {
    // The first type that matches wins; a component of none of these types gets the base adapter,
    // which overrides no value member.
    if (dynamic_cast<TCheckBox*>(&component))
        return std::make_unique<TCheckBoxSettings>(component);
    if (dynamic_cast<TComboBox*>(&component))
        return std::make_unique<TComboBoxSettings>(component);
    if (dynamic_cast<TMaskEdit*>(&component))
        return std::make_unique<TMaskEditSettings>(component);
    if (dynamic_cast<TRadioGroup*>(&component))
        return std::make_unique<TRadioGroupSettings>(component);
    return std::make_unique<TComponentSettings>(component);
}

}  // namespace tovelka
