// The manual page and the bash completion list the formats of the table,
// each with the table's example, and no others.
#include "formats/format_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

std::string SourceFile(const std::string& path) {
    std::ifstream in(std::string(TOVELKA_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// roff writes a minus sign as "\-".
std::string Unescaped(std::string line) {
    for (std::size_t at; (at = line.find("\\-")) != std::string::npos;) line.erase(at, 1);
    return line;
}

struct TManualFormat {
    std::string Name;
    std::string Example;
};

// ".TP" and ".B NAME" begin a format in the FORMATS section; the first
// ".EX" block after it is its example.
std::vector<TManualFormat> ManualFormats() {
    const std::vector<std::string> lines = Lines(SourceFile("man/tovelka-gen.1.in"));
    std::vector<TManualFormat> formats;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH")) inSection = lines[i] == ".SH FORMATS";
        if (!inSection) continue;
        if (lines[i] == ".TP" && i + 1 < lines.size() && lines[i + 1].starts_with(".B "))
            formats.push_back({lines[i + 1].substr(3), ""});
        if (lines[i] == ".EX" && i + 1 < lines.size() && !formats.empty() && formats.back().Example.empty())
            formats.back().Example = Unescaped(lines[i + 1]);
    }
    return formats;
}

TEST(FormatDocs, TheManualListsEveryFormatWithItsExample) {
    const std::vector<TManualFormat> manual = ManualFormats();
    ASSERT_EQ(manual.size(), Formats().size());
    for (std::size_t i = 0; i < manual.size(); ++i) {
        EXPECT_EQ(manual[i].Name, Formats()[i]->Name);
        EXPECT_EQ(manual[i].Example, Formats()[i]->Example) << manual[i].Name;
    }
}

TEST(FormatDocs, TheCompletionOffersEveryFormat) {
    std::string names;
    for (const TFormat* format : Formats()) names += (names.empty() ? "" : " ") + std::string(format->Name);
    const std::string completion = SourceFile("data/tovelka-gen.bash-completion");
    EXPECT_NE(completion.find("local formats='" + names + "'"), std::string::npos) << names;
}

}  // namespace
}  // namespace tovelka::formats
