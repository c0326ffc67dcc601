/*
 * Checks that a code line assembled from its pieces equals the line BuildCodeLine returns, in the
 * Pronto layout, the internal layout and format -1. The pieces are a header carrying the pair
 * total, then each row appended in order. The row sets cover no rows, disabled rows, a mix, rows
 * rejected at either end, long delays and a pair total past four hexadecimal digits.
 */
#include "codegen/code_line.h"
#include "codegen/code_line_pieces.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace tovelka {
namespace {

TCodeRow Row(std::uint16_t system, std::uint16_t command, std::uint16_t delay, bool toggle = false) {
    return TCodeRow{true, toggle, system, command, delay};
}

// The header is written first yet needs the total over all rows, so CodeLinePairTotal is taken
// from the whole vector before any row is appended.
std::string FromPieces(int format, const std::vector<TCodeRow>& rows) {
    std::string line = CodeLineHeader(format, CodeLinePairTotal(rows));
    for (const TCodeRow& row : rows) AppendCodeLineRow(line, format, row);
    return line;
}

struct Lines {
    const char* name;
    std::vector<TCodeRow> rows;
};

// Prints only the case name, so a failure doesn't dump the row vector, which holds 5042 rows in
// the last case.
void PrintTo(const Lines& c, std::ostream* out) {
    *out << c.name;
}

class CodeLinePieces : public ::testing::TestWithParam<Lines> {};

TEST_P(CodeLinePieces, JoinToTheWholeLineInEveryLayout) {
    for (const int format : {int{cfPronto}, int{cfInternal}, -1}) {
        const std::vector<TCodeRow>& rows = GetParam().rows;
        EXPECT_EQ(FromPieces(format, rows), BuildCodeLine(format, rows).Line) << "format " << format;
    }
}

// The last lambda turns each case's name into its test name; the last case gives 5042 x 13 =
// 65,546 pairs.
INSTANTIATE_TEST_SUITE_P(
    Rows, CodeLinePieces,
    ::testing::Values(Lines{"NoRows", {}}, Lines{"DisabledRowsOnly", std::vector<TCodeRow>(RowCount)},
                      Lines{"Mixed", {Row(0, 0, 25), TCodeRow{}, Row(31, 127, 5000, true), Row(5, 12, 100)}},
                      Lines{"RejectedFirstAndLast", {Row(32, 0, 25), Row(1, 2, 3), Row(0, 128, 25)}},
                      Lines{"SaturatedLeadOuts", {Row(3, 4, 1771), Row(3, 4, 879)}},
                      // 5042 rows of 13 pairs: a total above FFFF widens the header.
                      Lines{"PairTotalAboveFFFF", std::vector<TCodeRow>(5042, Row(0, 0, 25))}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovelka
