// The small pieces every format shares: the excerpt a message quotes, and
// the pieces a writer's text goes out in.
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

// A message shows 32 bytes of what it found, then "...".
TEST(TextScanner, QuotedShowsAtMost32Bytes) {
    for (const std::size_t size : {31u, 32u, 33u}) {
        const std::string text(size, 'a');
        const std::string expected = size <= 32 ? '"' + text + '"' : '"' + std::string(32, 'a') + "...\"";
        EXPECT_EQ(Quoted(text), expected) << size;
    }
}

class TCountingSink : public TTextSink {
public:
    void Write(std::string_view text) override { pieces.emplace_back(text); }
    std::vector<std::string> pieces;
};

// A piece goes out once it holds 64 KiB, not before; Finish sends the rest.
TEST(PieceWriter, PassesPiecesOnAt64KiB) {
    for (const std::size_t size : {65535u, 65536u, 65537u}) {
        TCountingSink sink;
        TPieceWriter piece(sink);
        piece << std::string(size, 'x');
        piece.Flush();
        EXPECT_EQ(sink.pieces.size(), size >= 65536 ? 1u : 0u) << size;
        piece << "y";
        piece.Finish();
        std::string all;
        for (const std::string& p : sink.pieces) all += p;
        EXPECT_EQ(all, std::string(size, 'x') + "y");
    }
}

}  // namespace
}  // namespace tovelka::formats
