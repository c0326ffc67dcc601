#include "settings/settings_store.h"

#include "codegen/parse_integer.h"
#include "settings/ascii_case.h"
#include "settings/ini_file_exception.h"
#include "settings/ini_text.h"
#include "settings/text_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace tovelka {
namespace {

// One section per kind of control, in the order in which a load applies them.
struct TSection {
    TControlKind Kind;
    std::string_view Name;
    std::string_view Default;  // the text of a key that has no value
};

constexpr TSection Sections[] = {
    {TControlKind::CheckBox, "CheckBoxes", "0"},
    {TControlKind::ComboBox, "ComboBoxes", "0"},
    {TControlKind::MaskEdit, "MaskEditBoxes", "0000"},
    {TControlKind::RadioGroup, "RadioGroups", "0"},
};

const TSection* SectionFor(TControlKind kind) {
    for (const TSection& section : Sections)
        if (section.Kind == kind) return &section;
    return nullptr;
}

// A text that is not a number reads as 0: unchecked, or the first item.
int IntegerOrZero(const std::string& text) { return TryParseInteger(text).value_or(0); }

void RestoreValue(TSettingsControl& control, const std::string& text) {
    switch (control.Kind()) {
        case TControlKind::CheckBox: control.SetChecked(IntegerOrZero(text) != 0); break;
        case TControlKind::ComboBox:
        case TControlKind::MaskEdit: control.SetText(text); break;
        case TControlKind::RadioGroup: control.SetItemIndex(IntegerOrZero(text)); break;
        case TControlKind::Other: break;
    }
}

std::string WrittenValue(const TSettingsControl& control) {
    switch (control.Kind()) {
        case TControlKind::CheckBox: return control.GetChecked() ? "1" : "0";
        case TControlKind::ComboBox:
        case TControlKind::MaskEdit: return control.GetText();
        case TControlKind::RadioGroup: return std::to_string(control.GetItemIndex());
        case TControlKind::Other: break;
    }
    return {};
}

EIniFileException UnableToWrite(const std::string& iniPath) {
    return EIniFileException("Unable to write to " + iniPath);
}

}  // namespace

std::string SettingsFilePath() {
    std::error_code error;
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe", error).native();
    if (error || executable.empty()) throw std::runtime_error("The program's own path is unknown");
    return executable.substr(0, executable.rfind('/') + 1) + std::string(SettingsFileName);
}

TSettingsControl* FindControl(const TSettingsControls& controls, std::string_view name) {
    for (TSettingsControl* control : controls)
        if (SameTextIgnoringCase(control->Name(), name)) return control;
    return nullptr;
}

bool LoadSettings(const TSettingsControls& controls, const std::string& iniPath) {
    std::error_code noFile;
    if (!std::filesystem::exists(iniPath, noFile)) return false;
    const std::optional<std::string> text = ReadTextFileIfPresent(iniPath);
    if (!text) return false;
    const TIniText ini(*text);
    for (const TSection& section : Sections) {
        for (const std::string& key : ini.ReadSection(section.Name)) {
            const std::string value = ini.ReadString(section.Name, key, section.Default);
            TSettingsControl* control = FindControl(controls, key);
            if (control != nullptr && control->Kind() == section.Kind) RestoreValue(*control, value);
        }
    }
    return true;
}

void SaveSettings(const TSettingsControls& controls, const std::string& iniPath) {
    // What is there must be kept, so a file that cannot be read cannot be written either.
    const std::optional<std::string> text = ReadTextFileIfPresent(iniPath);
    if (!text) throw UnableToWrite(iniPath);
    TIniText ini(*text);
    for (const TSettingsControl* control : controls)
        if (const TSection* section = SectionFor(control->Kind()))
            ini.WriteString(section->Name, control->Name(), WrittenValue(*control));
    if (!ReplaceTextFile(iniPath, ini.Text())) throw UnableToWrite(iniPath);
}

}  // namespace tovelka
