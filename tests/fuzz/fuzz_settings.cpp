// The settings file and the store on the values of the window's 51 parameter
// controls.
//
// 1. Any file content, loaded onto the initial values: every value keeps its
//    name and kind and ends with a value of it (a text no longer than a
//    value is read, that is the initial text, its section's default or
//    stands in the file; an item index within -1..1), and the load leaves
//    the file as it was.
// 2. Any values (texts without CR or LF) saved into that same file and
//    loaded back onto the initial values give the same values, and every
//    line of the file is still there in its place, the lines of the saved
//    keys with their new values.
// 3. A UTF-8 byte-order mark before a file changes nothing that is loaded,
//    and the save of the marked file is the mark and the save of the file.
//
// The input is split with FuzzedDataProvider: first the file, then its shape
// (a byte-order mark before it, thousands of sections and keys before its
// own lines: shapes that random bytes seldom take), then one value per
// control in the window's order.

#include "fuzz_check.h"
#include "fuzz_temp_dir.h"
#include "settings/ini_text.h"
#include "settings/parameter_table.h"
#include "settings/settings_store.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tovelka;
using namespace tovelka::fuzz;

// A text as C would write it, for the messages.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
            escaped += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", c);
            escaped += code;
        }
    }
    return escaped;
}

void WriteFile(const std::string& path, std::string_view content) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    FUZZ_CHECK(file.good(), "cannot write %s", path.c_str());
}

std::size_t FilesIn(const std::string& dir) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++count;
    return count;
}

void CheckLoadedValues(const TSettingValues& initial, const TSettingValues& loaded, std::string_view file) {
    FUZZ_CHECK(loaded.size() == 51, "%zu values", loaded.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const TSettingValue& value = loaded[i];
        FUZZ_CHECK(
            value.Name == initial[i].Name && value.Kind == initial[i].Kind && value.ItemCount == initial[i].ItemCount,
            "value %zu changed its name or kind", i);
        if (value.Kind == TControlKind::RadioGroup)
            FUZZ_CHECK(value.ItemIndex >= -1 && value.ItemIndex <= 1, "item index %d", value.ItemIndex);
        if (value.Kind == TControlKind::ComboBox || value.Kind == TControlKind::MaskEdit) {
            FUZZ_CHECK(value.Text.size() <= MaxIniValueLength, "a text of %zu characters", value.Text.size());
            // A key listed without a value gives its section's default.
            const std::string_view sectionDefault = value.Kind == TControlKind::MaskEdit ? "0000" : "0";
            FUZZ_CHECK(value.Text == initial[i].Text || value.Text == sectionDefault ||
                           file.find(value.Text) != std::string_view::npos,
                       "value %zu holds a text that is not in the file", i);
        }
    }
}

// The file's lines without their line ends. A CR before the LF is part of
// the line end, and so is any CR that ends the last line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        while (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\x1a';
}

// What a save keeps of a line that may be the entry of one of the values:
// everything up to its "=", or the whole line without trailing blanks when it
// has none. Empty for a line that names no value.
std::string_view KeptPart(std::string_view line, const TSettingValues& values) {
    std::size_t begin = 0;
    while (begin < line.size() && IsBlank(line[begin])) ++begin;
    const std::size_t equals = line.find('=');
    std::size_t nameEnd = std::min(equals, line.size());
    while (nameEnd > begin && IsBlank(line[nameEnd - 1])) --nameEnd;
    if (nameEnd == begin || FindSettingValue(values, line.substr(begin, nameEnd - begin)) == nullptr) return {};
    return equals == std::string_view::npos ? line.substr(0, nameEnd) : line.substr(0, equals + 1);
}

// Every line of the old file stands in the new one in the same order, a line
// that names a value at least with its part before the value.
void CheckLinesKept(std::string_view oldText, std::string_view newText, const TSettingValues& values) {
    const std::vector<std::string_view> oldLines = Lines(oldText);
    const std::vector<std::string_view> newLines = Lines(newText);
    std::size_t next = 0;
    for (std::size_t i = 0; i < oldLines.size(); ++i) {
        const std::string_view line = oldLines[i];
        const std::string_view kept = KeptPart(line, values);
        auto matches = [&](std::string_view candidate) {
            return kept.empty() ? candidate == line : candidate.starts_with(kept);
        };
        while (next < newLines.size() && !matches(newLines[next])) ++next;
        FUZZ_CHECK(next < newLines.size(), "line %zu of the old file is gone: \"%s\"", i + 1, Escaped(line).c_str());
        ++next;
    }
}

// Enough sections and keys for a load or save that is not linear in the
// file's size to stand out, few enough for a run under a second.
constexpr int MaxShapedHeaders = 20000;

// The file in its shape. The shaped sections have names of a few kinds, the
// real ones among them now and then, and some hold keys of the values.
std::string Shaped(FuzzedDataProvider& input, const std::string& file, bool& marked) {
    const auto shape = input.ConsumeIntegral<std::uint8_t>();
    marked = (shape & 1) != 0;
    std::string text = marked ? std::string(IniByteOrderMark) : std::string();
    if ((shape & 2) != 0) {
        static constexpr const char* Names[] = {"CheckBoxes", "ComboBoxes", "MaskEditBoxes", "RadioGroups"};
        static constexpr const char* Keys[] = {"chkEnabled1", "cbSystem1", "mskDelay1", "grpFormat"};
        const int headers = input.ConsumeIntegralInRange(0, MaxShapedHeaders);
        const int every = input.ConsumeIntegralInRange(1, 1000);  // a real section every so many
        for (int i = 0; i < headers; ++i) {
            const bool real = i % every == every - 1;
            text += '[';
            text += real ? Names[i / every % 4] : "S" + std::to_string(i % 97);
            text += "]\r\n";
            if (i % 3 == 0) {
                text += real ? Keys[i % 4] : "k";
                text += '=';
                text += std::to_string(i % 5);
                text += "\r\n";
            }
        }
    }
    return text + file;
}

std::string TextWithoutLineBreaks(FuzzedDataProvider& input) {
    std::string text = input.ConsumeRandomLengthString(MaxIniValueLength);
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// Loads the file onto the initial values.
TSettingValues LoadedFrom(const std::string& path) {
    TSettingValues values = InitialSettingValues();
    FUZZ_CHECK(LoadSettings(values, path), "the file was not read");
    return values;
}

// The file as a save of the values leaves it.
std::string SavedInto(const std::string& path, const std::string& file, const TSettingValues& values) {
    WriteFile(path, file);
    SaveSettings(values, path);
    FUZZ_CHECK(FilesIn(FuzzTempDir()) == 1, "the save left another file");
    return ReadWholeFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    bool marked = false;
    const std::string raw = input.ConsumeRandomLengthString(size);
    const std::string file = Shaped(input, raw, marked);
    const std::string path = FuzzTempDir() + "/" + std::string(SettingsFileName);
    WriteFile(path, file);

    // 1. Load any file.
    const TSettingValues initial = InitialSettingValues();
    const TSettingValues loaded = LoadedFrom(path);
    CheckLoadedValues(initial, loaded, file);
    FUZZ_CHECK(ReadWholeFile(path) == file, "the load changed the file");
    FUZZ_CHECK(FilesIn(FuzzTempDir()) == 1, "the load left another file");

    // 2. Save any values into it and load them back.
    TSettingValues saved = InitialSettingValues();
    for (TSettingValue& value : saved) {
        switch (value.Kind) {
            case TControlKind::CheckBox: value.Checked = input.ConsumeBool(); break;
            case TControlKind::ComboBox:
            case TControlKind::MaskEdit: value.Text = TextWithoutLineBreaks(input); break;
            case TControlKind::RadioGroup: value.ItemIndex = input.ConsumeIntegralInRange(-1, 1); break;
        }
    }
    const std::string savedFile = SavedInto(path, file, saved);
    const TSettingValues actual = LoadedFrom(path);
    for (std::size_t i = 0; i < saved.size(); ++i)
        FUZZ_CHECK(actual[i] == saved[i], "%s: saved \"%s\" (%d, %d), loaded \"%s\" (%d, %d)", saved[i].Name.c_str(),
                   Escaped(saved[i].Text).c_str(), saved[i].Checked, saved[i].ItemIndex,
                   Escaped(actual[i].Text).c_str(), actual[i].Checked, actual[i].ItemIndex);
    // A byte-order mark is no line of its own: a file of the mark alone has
    // no line that the save must keep apart from what it adds after the mark.
    const auto afterMark = [](std::string_view text) {
        return text.starts_with(IniByteOrderMark) ? text.substr(IniByteOrderMark.size()) : text;
    };
    CheckLinesKept(afterMark(file), afterMark(savedFile), saved);

    // 3. The same file without its mark.
    const std::string_view unmarked = std::string_view(file).substr(marked ? IniByteOrderMark.size() : 0);
    if (marked && !unmarked.starts_with(IniByteOrderMark)) {
        WriteFile(path, unmarked);
        FUZZ_CHECK(LoadedFrom(path) == loaded, "the mark changed what was loaded");
        FUZZ_CHECK(savedFile == std::string(IniByteOrderMark) + SavedInto(path, std::string(unmarked), saved),
                   "the save of the marked file is not the mark and the save of the file");
    }

    EmptyFuzzTempDir();
    return 0;
}
