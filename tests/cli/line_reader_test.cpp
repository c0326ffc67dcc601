#include "cli/line_reader.h"
#include "cli/text_source.h"
#include "text/text_lines.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tovelka {
namespace {

std::vector<std::string> ReadLines(const std::string& text) {
    std::istringstream in(text);
    const auto source = cli::OpenTextSource("-", in);
    cli::TLineReader reader(*source, text.size());
    std::vector<std::string> lines;
    for (std::string line; reader.Next(line);) {
        lines.push_back(line);
        EXPECT_EQ(reader.LineNumber(), lines.size());
    }
    return lines;
}

// Read a buffer at a time, the lines are those of the whole text, also where
// a CR LF or a line is cut by the end of a buffer.
TEST(TLineReader, SplitsAsTheWholeTextSplits) {
    const std::string block(64 * 1024 - 1, 'a');  // one byte short of a read buffer
    const std::string texts[] = {
        "",
        "\n",
        "\r\n",
        "end\r",
        "a\rb\nc\r\nd",
        "\r\r\n\n\r",
        block + "\r\nb",
        block + "\n\nb",
        block + "a\r\nb\r",
        block + block + "\r\n\r\n",
    };
    for (const std::string& text : texts) EXPECT_EQ(ReadLines(text), SplitIntoLines(text)) << text.size();
}

}  // namespace
}  // namespace tovelka
