/*
 * Tests BuildCodeLine's text and pair total in the Pronto layout, the internal layout and format
 * -1, along with CaptionForFormat and ConvertRows. ConvertRows turns each row's system, command
 * and delay texts into a numeric row. Expected Pronto lines are spelled out word for word, while
 * the long internal lines are checked by their ends, token count and length. ConvertRows keeps the
 * low 16 bits of each parsed value and throws EConvertError naming the first invalid text. It
 * leaves every disabled row unparsed.
 */
#include "codegen/code_line.h"
#include "codegen/errors.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <ostream>

#include <sstream>
#include <string>
#include <vector>

namespace tovelka {
namespace {

// The 26 burst words, 13 pairs, of Row(0, 0, 25); the header's pair count 000D matches them.
const std::string FirstRowPronto =
    "0021 0021 0042 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 0021 "
    "0021 0021 0021 039D";
// The 20 words, 10 pairs, of Row(5, 12, 100, true).
const std::string SecondRowPronto =
    "0021 0021 0021 0021 0042 0021 0021 0042 0042 0042 0042 0021 0021 0042 0021 0021 0042 0021 0021 0E75";

TCodeRow Row(std::uint16_t system, std::uint16_t command, std::uint16_t delay, bool toggle = false) {
    return TCodeRow{true, toggle, system, command, delay};
}

// Splits on any whitespace, so a run of spaces counts as one separator and empty tokens are not
// counted.
std::size_t TokenCount(const std::string& line) {
    std::istringstream in(line);
    std::size_t n = 0;
    for (std::string t; in >> t;) ++n;
    return n;
}

TEST(BuildCodeLine, OneProntoRow) {
    const std::vector<TCodeRow> rows{Row(0, 0, 25)};
    const TCodeLine code = BuildCodeLine(cfPronto, rows);
    EXPECT_EQ(code.Line, "0000 0070 000D 0000 " + FirstRowPronto);
    // 4 header words plus 26 body words are 30 four-character tokens and 29 spaces: 120 + 29 =
    // 149.
    EXPECT_EQ(code.Line.size(), 149u);
    EXPECT_EQ(code.PairTotal, 13);
}

TEST(BuildCodeLine, OneInternalRow) {
    const std::vector<TCodeRow> rows{Row(0, 0, 25)};
    const TCodeLine code = BuildCodeLine(cfInternal, rows);
    EXPECT_TRUE(code.Line.starts_with(std::string(InternalHeader) + " 01 00"));
    EXPECT_TRUE(code.Line.ends_with("01 00 49 07"));
    // Every internal token is two characters, so 1808 tokens give 1808 x 3 - 1 = 5423 characters.
    EXPECT_EQ(TokenCount(code.Line), 1808u);
    EXPECT_EQ(code.Line.size(), 5423u);
}

TEST(BuildCodeLine, TwoProntoRowsAddTheirPairs) {
    const std::vector<TCodeRow> rows{Row(0, 0, 25), Row(5, 12, 100, true)};
    const TCodeLine code = BuildCodeLine(cfPronto, rows);
    // The pair totals add, 13 + 10 = 23, written as 0017 in the header.
    EXPECT_EQ(code.Line, "0000 0070 0017 0000 " + FirstRowPronto + " " + SecondRowPronto);
    EXPECT_EQ(code.Line.size(), 249u);
    EXPECT_EQ(code.PairTotal, 23);
}

TEST(BuildCodeLine, NoEnabledRowGivesTheHeaderAlone) {
    // Default-constructed rows are disabled, so Pronto writes only its header with count 0000 and
    // format -1 writes nothing.
    const std::vector<TCodeRow> rows(RowCount);
    EXPECT_EQ(BuildCodeLine(cfPronto, rows).Line, "0000 0070 0000 0000");
    EXPECT_EQ(BuildCodeLine(cfInternal, rows).Line, InternalHeader);
    EXPECT_EQ(BuildCodeLine(-1, rows).Line, "");
}

TEST(BuildCodeLine, RejectedRowKeepsItsSpace) {
    const std::vector<TCodeRow> rejectedFirst{Row(0, 0, 6000), Row(0, 0, 25)};
    const TCodeLine first = BuildCodeLine(cfPronto, rejectedFirst);
    // The rejected row, with delay 6000, adds no words and no pairs but keeps its separator, so
    // two spaces follow the header; as the last row it leaves a trailing space.
    EXPECT_EQ(first.Line, "0000 0070 000D 0000  " + FirstRowPronto);
    EXPECT_EQ(first.PairTotal, 13);

    const std::vector<TCodeRow> rejectedLast{Row(0, 0, 25), Row(0, 0, 6000)};
    EXPECT_EQ(BuildCodeLine(cfPronto, rejectedLast).Line, "0000 0070 000D 0000 " + FirstRowPronto + " ");
}

TEST(BuildCodeLine, NoLayoutIsOneSpacePerEnabledRow) {
    const std::vector<TCodeRow> rows{Row(0, 0, 25), Row(5, 12, 100), TCodeRow{}};
    const TCodeLine code = BuildCodeLine(-1, rows);
    // With format -1 each enabled row adds only its space, while PairTotal still counts their
    // pairs, 13 + 10; the disabled third row adds neither.
    EXPECT_EQ(code.Line, "  ");
    EXPECT_EQ(code.PairTotal, 23);
}

TEST(BuildCodeLine, TenInternalRowsHaveTheFullSize) {
    const std::vector<TCodeRow> rows(RowCount, Row(31, 127, 878, true));
    const TCodeLine code = BuildCodeLine(cfInternal, rows);
    // 53807 = 17936 x 3 - 1, again all two-character tokens.
    EXPECT_EQ(TokenCount(code.Line), 17936u);
    EXPECT_EQ(code.Line.size(), 53807u);
}

TEST(CaptionForFormat, NamesTheLayout) {
    EXPECT_EQ(CaptionForFormat(cfPronto), "Learned code generator RC5 IrDA device on parallel port (Pronto format)");
    EXPECT_EQ(CaptionForFormat(cfInternal),
              "Learned code generator RC5 IrDA device on parallel port (internal format)");
    // A format without a layout has no caption at all, not an empty one.
    EXPECT_EQ(CaptionForFormat(-1), std::nullopt);
}

// Rows are enabled and untoggled unless stated otherwise.
TRowTexts Texts(const char* system, const char* command, const char* delay, bool enabled = true, bool toggle = false) {
    return TRowTexts{enabled, toggle, system, command, delay};
}

struct Conversion {
    const char* system;
    const char* command;
    const char* delay;
    TCodeRow row;
};

// Quotes each text so that leading and trailing spaces show in a failure.
void PrintTo(const Conversion& c, std::ostream* out) {
    *out << "system \"" << c.system << "\", command \"" << c.command << "\", delay \"" << c.delay << "\"";
}

class ConvertRowsNarrows : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConvertRowsNarrows, ToTheLow16Bits) {
    const Conversion& c = GetParam();
    const std::vector<TRowTexts> texts{Texts(c.system, c.command, c.delay)};
    EXPECT_EQ(ConvertRows(texts), std::vector<TCodeRow>{c.row});
}

// Values that parse but exceed 16 bits wrap: " -25" becomes 65536 - 25 = 65511, "65539" becomes 3,
// "-1" and "$FFFFFFFF" become 65535, and "x10000" and "$10000" become 0.
INSTANTIATE_TEST_SUITE_P(Texts, ConvertRowsNarrows,
                         ::testing::Values(Conversion{"0", "0", "  25", Row(0, 0, 25)},
                                           Conversion{"0", "0", "0025", Row(0, 0, 25)},
                                           Conversion{"0", "0", " -25", Row(0, 0, 65511)},
                                           Conversion{"$1F", "0x7f", "0", Row(31, 127, 0)},
                                           Conversion{"65536", "65539", "25", Row(0, 3, 25)},
                                           Conversion{"-1", "12", "25", Row(65535, 12, 25)},
                                           Conversion{"$FFFFFFFF", "x10000", "$10000", Row(65535, 0, 0)}));

// Within a row the command text is read before the delay, and the delay before the system, as the
// first three cases show; rows are read in order, so row 2's system 'x' is reported before row 3's
// command 'y'.
TEST(ConvertRows, ReportsTheFirstInvalidTextInReadingOrder) {
    const struct {
        std::vector<TRowTexts> rows;
        const char* message;
    } cases[] = {
        {{Texts("def", "abc", "0025")}, "'abc' is not a valid integer value"},
        {{Texts("def", "1", "25  ")}, "'25  ' is not a valid integer value"},
        {{Texts("", "1", "0025")}, "'' is not a valid integer value"},
        {{Texts("0", "0", "0 25")}, "'0 25' is not a valid integer value"},
        {{Texts("0", "0", "0025"), Texts("x", "0", "0025"), Texts("0", "y", "0025")},
         "'x' is not a valid integer value"},
    };
    for (const auto& c : cases) EXPECT_THROW_MSG(ConvertRows(c.rows), EConvertError, c.message);
}

TEST(ConvertRows, NeverReadsDisabledRows) {
    // The third row is disabled and its texts would fail to parse, so getting any result shows
    // they were never read.
    const std::vector<TRowTexts> texts{Texts("1", "2", "0025"), Texts("3", "4", "0100", true, true),
                                       Texts("abc", "def", "", false)};
    const std::vector<TCodeRow> rows = ConvertRows(texts);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], Row(3, 4, 100, true));
    // A disabled row comes back as a default TCodeRow, whatever its texts say.
    EXPECT_EQ(rows[2], TCodeRow{});
}

}  // namespace
}  // namespace tovelka
