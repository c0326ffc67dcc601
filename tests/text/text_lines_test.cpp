/*
 * Checks how SplitIntoLines breaks text: LF, CR LF and a lone CR each end a line, a final break
 * adds no empty line, and spaces and tabs stay in the line.
 */
#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka {
namespace {

using Lines = std::vector<std::string>;

TEST(SplitIntoLines, EndsLinesLikeTheCodeTextArea) {
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"\r\n", {""}},
        {"\r", {""}},
        {"AB", {"AB"}},
        {"AB\n", {"AB"}},
        {"AB\nCD", {"AB", "CD"}},
        {"AB\r\nCD\r\n", {"AB", "CD"}},
        {"AB\rCD", {"AB", "CD"}},
        {"AB\n\nCD", {"AB", "", "CD"}},
        {"AB\n\n", {"AB", ""}},
        {"AB\n\rCD", {"AB", "", "CD"}},  // LF CR is two breaks
        {"AB\r\r\nCD", {"AB", "", "CD"}},
        {" 7 \tx", {" 7 \tx"}},
    };
    // The cases carry no names, so the printed text shows which one failed.
    for (const auto& c : cases) EXPECT_EQ(SplitIntoLines(c.text), c.lines) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace tovelka
