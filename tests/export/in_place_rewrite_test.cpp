/*
 * Tests PaddedInPlaceContent, which fills new content with blanks up to the old file's size,
 * starting a new line first when the content has no line end.
 */
#include "export/in_place_rewrite.h"

#include <gtest/gtest.h>

namespace tovelka {
namespace {

// The blanks never join the content's last line.
TEST(PaddedInPlaceContent, PadsWithBlanksOnALineOfTheirOwn) {
    const struct {
        std::string Content;
        std::size_t OldSize;
        std::string Padded;
    } cases[] = {
        {"k=v\r\n", 9, "k=v\r\n    "},
        {"k=v", 7, "k=v\n   "},
        {"k=v", 4, "k=v\n"},
        {"k=v\r", 6, "k=v\r  "},
        {"", 2, "  "},
        {"k=v\r\n", 5, "k=v\r\n"},
        {"k=v", 2, "k=v"},
    };
    // For "k=v" with old size 7: "\n" makes 4 bytes, then three blanks make 7. An old size no
    // larger than the content, such as 2, leaves the content as it is.
    for (const auto& c : cases)
        EXPECT_EQ(PaddedInPlaceContent(c.Content, c.OldSize), c.Padded) << c.Content << ' ' << c.OldSize;
}

}  // namespace
}  // namespace tovelka
