// The window's two layouts as rows of the format table.
#include "formats/code_lines.h"

#include "codegen/code_line.h"
#include "format_io.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::FrameOfPairs;
using test::Row;
using test::WriteText;

// The writer's line is the window's line, and a line feed.
TEST(CodeLines, TheWritersLineIsTheWindowsLine) {
    const std::vector rows{Row(0, 0, 25), TCodeRow{false, false, 9, 9, 9}, Row(32, 0, 0), Row(5, 12, 100, true)};
    for (const int layout : {int{cfPronto}, int{cfInternal}, -1}) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(WriteText(CodeLineFormatOfLayout(layout), rows), BuildCodeLine(layout, rows).Line + "\n");
    }
    EXPECT_EQ(&CodeLineFormatOfLayout(cfPronto), &ProntoFormat);
    EXPECT_EQ(&CodeLineFormatOfLayout(cfInternal), &InternalFormat);
}

TEST(CodeLines, RepeatPutsTheFramesInTheRepeatSequence) {
    EXPECT_TRUE(WriteText(ProntoFormat, {{"A", {Row(0, 12, 25), Row(0, 12, 25, true)}}}, {.Repeat = true})
                    .starts_with("0000 0070 0000 0018 0021 "));
}

// A Pronto line counts its pairs in four hexadecimal digits: 65,535 pairs
// are written, one more is refused. 5,040 frames of 13 pairs and one of 7
// are 65,527; a last frame of 7, 8 or 9 pairs gives 65,534 to 65,536.
TEST(CodeLines, AProntoCodeCountsAtMost65535Pairs) {
    for (const auto& [last, refused] : std::vector<std::pair<int, bool>>{{7, false}, {8, false}, {9, true}}) {
        std::vector<TCodeRow> rows(5040, FrameOfPairs(13));
        rows.push_back(FrameOfPairs(7));
        rows.push_back(FrameOfPairs(last));
        const long pairs = 65527L + last;
        const std::unique_ptr<TCodeWriter> writer = ProntoFormat.MakeWriter({});
        if (refused)
            EXPECT_THROW_MSG(writer->Check("A", TRowSpan(rows)), EFormatRefused,
                             "the code has 65536 burst pairs; a Pronto code counts at most 65535 (FFFF), so no "
                             "tool would read it");
        else
            EXPECT_NO_THROW(writer->Check("A", TRowSpan(rows))) << pairs;
        // The internal layout counts no pairs at all.
        EXPECT_NO_THROW(InternalFormat.MakeWriter({})->Check("A", TRowSpan(rows)));
    }
}

}  // namespace
}  // namespace tovelka::formats
