// Every row of the format table, through its writer and its reader: what
// holds for one format holds for all, and a new row is tested here as soon
// as it is in the table.
#include "formats/format_table.h"

#include "format_io.h"
#include "support/code_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tovelka::formats {
namespace {

using test::Frame;
using test::ReadCodes;
using test::Row;
using test::WithoutPlaces;
using test::WriteText;

// Codes of several frames each (so Flipper writes them raw, as every other
// format does), with delays every format keeps: every row comes back as
// it went in.
const std::vector<test::TNamedRows> Codes = {
    {"POWER", {Row(0, 12, 25), Row(0, 12, 25, true)}},
    {"VOL_UP", {Row(5, 16, 0), Row(31, 127, 878, true), Row(17, 64, 1)}},
    {"MUTE", {Row(0, 0, 100), Row(0, 63, 50)}},
};

std::vector<TDecodedRow> FramesOf(const std::vector<TCodeRow>& rows) {
    std::vector<TDecodedRow> frames;
    for (const TCodeRow& row : rows) frames.push_back(test::ReadBack(row));
    return frames;
}

TEST(FormatTable, NamesAreUniqueAndEveryRowIsComplete) {
    std::set<std::string_view> names;
    for (const TFormat* format : Formats()) {
        SCOPED_TRACE(format->Name);
        EXPECT_TRUE(names.insert(format->Name).second);
        EXPECT_EQ(FindFormat(format->Name), format);
        EXPECT_FALSE(format->Summary.empty());
        EXPECT_FALSE(format->Example.empty());
        EXPECT_EQ(format->Example.find('\n'), std::string_view::npos);
        EXPECT_NE(format->MakeWriter, nullptr);
        EXPECT_NE(format->MakeReader, nullptr);
        EXPECT_NE(format->HasShape, nullptr);
    }
    EXPECT_EQ(&DefaultFormat(), FindFormat("pronto"));
    EXPECT_EQ(FindFormat("Pronto"), nullptr);
    EXPECT_EQ(FindFormat(""), nullptr);
}

TEST(FormatTable, EveryFormatReadsBackWhatItWrites) {
    for (const TFormat* format : Formats()) {
        SCOPED_TRACE(format->Name);
        const std::vector<TReadCode> read = ReadCodes(*format, WriteText(*format, Codes));
        std::vector<TDecodedRow> rows;
        std::vector<std::string> names;
        for (const TReadCode& code : read) {
            ASSERT_EQ(code.Error, std::nullopt);
            rows.insert(rows.end(), code.Rows.begin(), code.Rows.end());
            if (code.Name) names.push_back(*code.Name);
        }
        std::vector<TDecodedRow> expected;
        std::vector<std::string> expectedNames;
        for (const test::TNamedRows& code : Codes) {
            const std::vector<TDecodedRow> frames = FramesOf(code.Rows);
            expected.insert(expected.end(), frames.begin(), frames.end());
            expectedNames.push_back(code.Name);
        }
        EXPECT_EQ(WithoutPlaces(rows), expected);
        // A format names its codes in full, or not at all.
        if (!names.empty()) EXPECT_EQ(names, expectedNames);
    }
}

// --decode knows a text by the first line that shows a shape: each format's
// own text shows its own.
TEST(FormatTable, EachTextShowsTheShapeOfItsFormat) {
    for (const TFormat* format : Formats()) {
        SCOPED_TRACE(format->Name);
        const std::string text = WriteText(*format, Codes);
        const std::string first = text.substr(0, text.find('\n'));
        const TFormat* shaped = nullptr;
        for (const TFormat* candidate : Formats())
            if (candidate->HasShape(first)) {
                shaped = candidate;
                break;
            }
        EXPECT_EQ(shaped, format) << first;
    }
}

// The first lines of other writers' texts that look alike: a Broadlink
// packet in hexadecimal begins with 26, which no Pronto code (0000) and no
// internal code line (02) does, so the two hexadecimal shapes leave it to
// Broadlink; base64 of a packet begins "J" (0x26).
TEST(FormatTable, LinesThatLookAlikeShowTheirOwnShape) {
    const std::vector<std::pair<std::string, std::string_view>> cases = {
        {"0000 0070 000C 0000 0021 0021", "pronto"},
        {"0100 0070 000C 0000", "pronto"},  // another Pronto kind, which the reader refuses
        {"02 00 00 00 80 3E", "internal"},
        {"25 00 1A 00", "internal"},  // a broken internal line, not a packet
        {"26", "internal"},
        {"26 00 1A 00 1B 1B 36", "broadlink"},
        {"26 02 1A 00 1B 1B 36", "broadlink"},
        {"2600 1A00 1B1B", "broadlink"},
        {"26001a001b1b36", "broadlink"},
        {"JgAaABsbNhsb", "broadlink"},
        {"JwAaABsbNhsb", ""},  // no shape: the default format's error
        {"b64:JgAaABsbNhsb", "broadlink"},
        {"sendir,1:1,1,37010,1,1,33,33", "gc"},
        {"  sendir,4:3,7,38000,2,3,33,33", "gc"},
        {"sendir 1:1", ""},
        {"+892 -892", "raw"},
    };
    for (const auto& [line, name] : cases) {
        const TFormat* shaped = nullptr;
        for (const TFormat* candidate : Formats())
            if (candidate->HasShape(line)) {
                shaped = candidate;
                break;
            }
        EXPECT_EQ(shaped ? shaped->Name : "", name) << line;
    }
}

// Runs of blanks as one space.
std::string Collapsed(std::string_view text) {
    std::string collapsed;
    for (const char c : text)
        if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
    return collapsed;
}

// The example --help and the manual show is the real code of the row 0,12,
// shortened with "..." and with " / " for a line end; the blanks that line
// up columns count as one.
TEST(FormatTable, EveryExampleIsTheCodeOfTheRow0_12) {
    for (const TFormat* format : Formats()) {
        SCOPED_TRACE(format->Name);
        std::string text = WriteText(*format, std::vector{Row(0, 12, 25)});
        text.pop_back();
        for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " / ");
        text = Collapsed(text);
        std::size_t from = 0;
        std::string_view example = format->Example;
        while (!example.empty()) {
            const std::size_t dots = example.find("...");
            std::string_view piece = example.substr(0, dots);
            example.remove_prefix(dots == std::string_view::npos ? example.size() : dots + 3);
            while (piece.starts_with(" / ") || piece.starts_with(' ')) piece.remove_prefix(piece[1] == '/' ? 3 : 1);
            while (piece.ends_with(" / ") || piece.ends_with(' ')) piece.remove_suffix(piece.ends_with(" / ") ? 3 : 1);
            if (piece.empty()) continue;
            const std::size_t found = text.find(Collapsed(piece), from);
            ASSERT_NE(found, std::string::npos) << "\"" << piece << "\" in " << text;
            from = found + piece.size();
        }
    }
}

}  // namespace
}  // namespace tovelka::formats
