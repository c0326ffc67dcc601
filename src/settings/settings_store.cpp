#include "settings/settings_store.h"

#include "codegen/parse_integer.h"
#include "settings/ascii_case.h"
#include "settings/ini_file_exception.h"
#include "settings/ini_text.h"
#include "settings/name_index.h"
#include "settings/text_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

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
    std::optional<std::string> text = ReadTextFileIfPresent(iniPath);
    if (!text) return false;
    const TIniText ini(std::move(*text));
    // Found by name once per key of the file, which may hold thousands.
    std::vector<std::string> names;
    for (const TSettingsControl* control : controls) names.push_back(control->Name());
    auto nameOf = [&names](std::size_t control) -> std::string_view { return names[control]; };
    const TNameIndex byName(names.size(), nameOf);
    std::vector<std::string_view> sectionNames;
    for (const TSection& section : Sections) sectionNames.push_back(section.Name);
    const std::vector<TIniSection> found = ini.Sections(sectionNames);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const TSection& section = Sections[i];
        const TIniSection& entries = found[i];
        for (const std::string& key : entries.Keys()) {
            const std::size_t found = byName.Find(key, nameOf);
            if (found == std::string::npos || controls[found]->Kind() != section.Kind) continue;
            RestoreValue(*controls[found], entries.ReadString(key, section.Default));
        }
    }
    return true;
}

void SaveSettings(const TSettingsControls& controls, const std::string& iniPath) {
    // What is there must be kept, so a file that cannot be read cannot be written either.
    std::optional<std::string> text = ReadTextFileIfPresent(iniPath);
    if (!text) throw UnableToWrite(iniPath);
    TIniText ini(std::move(*text));
    std::vector<TIniWrite> writes;
    for (const TSettingsControl* control : controls)
        if (const TSection* section = SectionFor(control->Kind()))
            writes.push_back({std::string(section->Name), control->Name(), WrittenValue(*control)});
    ini.WriteStrings(writes);
    if (!ReplaceTextFile(iniPath, ini.Text())) throw UnableToWrite(iniPath);
}

}  // namespace tovelka
