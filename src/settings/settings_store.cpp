#include "settings/settings_store.h"

#include "codegen/parse_integer.h"
#include "settings/ini_file_exception.h"
#include "settings/ini_text.h"
#include "settings/name_index.h"
#include "settings/text_file.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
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

const TSection& SectionFor(TControlKind kind) {
    for (const TSection& section : Sections)
        if (section.Kind == kind) return section;
    throw std::logic_error("a kind of control without a section");
}

// A text that is not a number reads as 0: unchecked, or the first item.
int IntegerOrZero(const std::string& text) {
    return TryParseInteger(text).value_or(0);
}

// As the control takes the value when the program sets it.
void Restore(TSettingValue& value, std::string text) {
    switch (value.Kind) {
        case TControlKind::CheckBox: value.Checked = IntegerOrZero(text) != 0; break;
        case TControlKind::ComboBox:
        case TControlKind::MaskEdit: value.Text = std::move(text); break;
        case TControlKind::RadioGroup:
            value.ItemIndex = std::clamp(IntegerOrZero(text), -1, std::max(value.ItemCount, 0) - 1);
            break;
    }
}

std::string Written(const TSettingValue& value) {
    switch (value.Kind) {
        case TControlKind::CheckBox: return value.Checked ? "1" : "0";
        case TControlKind::ComboBox:
        case TControlKind::MaskEdit: return value.Text;
        case TControlKind::RadioGroup: return std::to_string(value.ItemIndex);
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

bool LoadSettings(TSettingValues& values, const std::string& iniPath) {
    std::error_code noFile;
    if (!std::filesystem::exists(iniPath, noFile)) return false;
    std::optional<std::string> text = ReadTextFileIfPresent(iniPath);
    if (!text) return false;
    const TIniText ini(std::move(*text));
    // Found by name once per key of the file, which may hold thousands.
    auto nameOf = [&values](std::size_t value) -> std::string_view { return values[value].Name; };
    const TNameIndex byName(values.size(), nameOf);
    std::vector<std::string_view> sectionNames;
    for (const TSection& section : Sections) sectionNames.push_back(section.Name);
    const std::vector<TIniSection> found = ini.Sections(sectionNames);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const TSection& section = Sections[i];
        const TIniSection& entries = found[i];
        for (const std::string& key : entries.Keys()) {
            const std::size_t value = byName.Find(key, nameOf);
            if (value == std::string::npos || values[value].Kind != section.Kind) continue;
            Restore(values[value], entries.ReadString(key, section.Default));
        }
    }
    return true;
}

void SaveSettings(const TSettingValues& values, const std::string& iniPath) {
    // What is there must be kept, so a file that cannot be read cannot be written either.
    std::optional<std::string> text = ReadTextFileIfPresent(iniPath);
    if (!text) throw UnableToWrite(iniPath);
    TIniText ini(std::move(*text));
    std::vector<TIniWrite> writes;
    writes.reserve(values.size());
    for (const TSettingValue& value : values)
        writes.push_back({std::string(SectionFor(value.Kind).Name), value.Name, Written(value)});
    ini.WriteStrings(writes);
    if (!ReplaceTextFile(iniPath, ini.Text())) throw UnableToWrite(iniPath);
}

}  // namespace tovelka
