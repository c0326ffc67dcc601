/*
 * Tests the Global Caché sendir format: the exact line for a known row, every delay written and
 * read back, carriers across the accepted range, repeat counts and offsets, the lettered
 * compressed form, and a message for each limit. SendirOf builds lines from CodeDurations at any
 * carrier and header, and Compressed rewrites a written line with pair letters, so reader tests
 * need few lines fixed by hand. Most reads go through ReadLine, which throws on a decode error.
 * The error test reads each line with ReadCodes instead, to get the message stored on the one
 * code.
 */
#include "formats/global_cache.h"

#include "codegen/rc5_timing.h"
#include "format_io.h"
#include "support/code_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::Frame;
using test::ReadCodes;
using test::ReadRows;
using test::Row;
using test::WithoutPlaces;
using test::WriteText;

// The rows of a line as the reader gives them, with places removed so they compare with Frame
// values; a decode error throws through ReadRows.
std::vector<TDecodedRow> ReadLine(const std::string& line) {
    return WithoutPlaces(ReadRows(GlobalCacheFormat, line));
}

// The durations of the rows in periods of a carrier, to the nearest, after
// a header.
std::string SendirOf(const std::vector<TCodeRow>& rows, std::uint32_t frequency,
                     const std::string& header = "sendir,1:1,1,") {
    std::string line = header + std::to_string(frequency) + ",1,1";
    // The send count and repeat offset are both 1. Each duration is scaled by frequency / 1e6 and
    // rounded: 892 us at 37010 Hz is about 33.01, written as 33.
    for (const std::uint32_t microseconds : CodeDurations(rows))
        line += ',' + std::to_string(std::llround(microseconds * (frequency / 1e6)));
    return line;
}

// The compressed form as Global Caché and IrScrutinizer write it: the first
// 15 different pairs are A to O; a pair written before that has a letter is
// its letter, right after the value before it.
std::string Compressed(const std::string& line) {
    std::vector<std::string> values;
    // Past the last comma, find gives npos, which min turns into the line's end, so the last value
    // is kept; a line ending in a comma adds an empty value.
    for (std::size_t start = 0; start <= line.size();) {
        const std::size_t comma = std::min(line.find(',', start), line.size());
        values.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    std::string text = values[0];
    // Values 0 to 5 (the word sendir, module and connector, id, frequency, count and offset) are
    // copied as they are; pairs start at value 6.
    for (std::size_t i = 1; i < 6; ++i) text += ',' + values[i];
    std::map<std::string, char> letters;
    // i + 1 < size drops an unpaired last value; a pair that already has a letter adds only that
    // letter and takes no new one.
    for (std::size_t i = 6; i + 1 < values.size(); i += 2) {
        const std::string pair = ',' + values[i] + ',' + values[i + 1];
        if (const auto found = letters.find(pair); found != letters.end()) {
            text += found->second;
            continue;
        }
        // Only the first 15 distinct pairs get a letter; a later new pair is written in full each
        // time it occurs.
        if (letters.size() < 15) letters.emplace(pair, static_cast<char>('A' + letters.size()));
        text += pair;
    }
    return text;
}

TEST(SendirLine, ExactLine) {
    // At 37010 Hz, 1783 us rounds to 66 periods; the last value, 925, is the lead-out of the 25 ms
    // delay in periods.
    EXPECT_EQ(WriteText(GlobalCacheFormat, std::vector{Row(0, 12, 25)}),
              "sendir,1:1,1,37010,1,1,33,33,66,33,33,33,33,33,33,33,33,33,33,33,33,33,33,66,33,33,66,33,33,925\n");
    // The lead-out of a delay over 1770 ms saturates at 65535 periods.
    EXPECT_TRUE(WriteText(GlobalCacheFormat, std::vector{Row(0, 12, 2000)}).ends_with(",33,65535\n"));
}

TEST(SendirLine, EveryDelayComesBack) {
    // The expected delay is the written one capped at MaxProntoDelay, and the last Frame argument
    // is true only past 1770 ms; ASSERT stops at the first delay that differs among these 5001.
    for (std::uint16_t delay = 0; delay <= 5000; ++delay) {
        const std::vector<TDecodedRow> rows = ReadLine(WriteText(GlobalCacheFormat, std::vector{Row(31, 127, delay)}));
        ASSERT_EQ(rows,
                  std::vector{Frame(31, 127, std::min<std::uint32_t>(delay, MaxProntoDelay), false, delay > 1770)})
            << delay;
    }
}

// A device takes carriers of 15 to 500 kHz; durations in periods of any of
// them read as microseconds (a period lasts 1,000,000 / frequency us).
TEST(SendirLine, ReadsAnyCarrierFrom15To500kHz) {
    const std::vector rows{Row(3, 9, 100), Row(17, 64, 25, true)};
    const std::vector expected{Frame(3, 9, 100), Frame(17, 64, 25, true)};
    // Both limits, their inner neighbours and common carriers; SendirOf rounds each duration to
    // that carrier's periods, and the reader must still give the same rows.
    for (const std::uint32_t frequency : {15000u, 15001u, 36000u, 38000u, 455000u, 499999u, 500000u})
        EXPECT_EQ(ReadLine(SendirOf(rows, frequency)), expected) << frequency;
    // Any module, connector and id.
    EXPECT_EQ(ReadLine(SendirOf(rows, 38000, "sendir,4:3,65535,")), expected);
    // Blanks around values and commas are skipped.
    EXPECT_EQ(ReadLine(SendirOf(rows, 38000, " sendir , 2:1 , 0 , ")), expected);
}

// A code sent N times is the durations, then N - 1 times those from the
// repeat offset on.
TEST(SendirLine, ReadsRepeatsAsTheyAreSent) {
    const std::string first = WriteText(GlobalCacheFormat, std::vector{Row(1, 2, 50)});
    const std::string second = WriteText(GlobalCacheFormat, std::vector{Row(3, 4, 60)});
    // Starting at 23 skips "sendir,1:1,1,37010,1,1," (23 characters), and the length less 24 also
    // drops the final LF, so only the durations of each line remain.
    const std::string durations = first.substr(23, first.size() - 24) + ',' + second.substr(23, second.size() - 24);
    const std::size_t firstCount = CodeDurations(std::vector{Row(1, 2, 50)}).size();
    // The offset counts durations from 1, so firstCount + 1 is the first duration of the second
    // code, odd because durations come in pairs; sent 3 times, the second code comes twice more.
    EXPECT_EQ(ReadLine("sendir,1:1,1,37010,3," + std::to_string(firstCount + 1) + "," + durations),
              (std::vector{Frame(1, 2, 50), Frame(3, 4, 60), Frame(3, 4, 60), Frame(3, 4, 60)}));
    EXPECT_EQ(ReadLine("sendir,1:1,1,37010,2,1," + durations),
              (std::vector{Frame(1, 2, 50), Frame(3, 4, 60), Frame(1, 2, 50), Frame(3, 4, 60)}));
    // 50 sends of both codes give 100 rows; 50 is the largest count the reader accepts.
    EXPECT_EQ(ReadLine("sendir,1:1,1,37010,50,1," + durations).size(), 100u);
}

TEST(SendirLine, ReadsTheCompressedForm) {
    const std::string line = WriteText(GlobalCacheFormat, std::vector{Row(0, 12, 25), Row(0, 12, 25, true)});
    // The trailing LF is cut first, so the last value does not carry it.
    const std::string compressed = Compressed(line.substr(0, line.size() - 1));
    const std::string prefix = "sendir,1:1,1,37010,1,1,33,33,66,33AAAAAA,33,66AB,33,925";
    // ",33,33" becomes A and ",66,33" becomes B, so the next six ",33,33" pairs become AAAAAA;
    // ",33,66" is C, then A and B follow it.
    ASSERT_EQ(compressed.substr(0, prefix.size()), prefix);
    EXPECT_EQ(ReadLine(compressed), (std::vector{Frame(0, 12, 25), Frame(0, 12, 25, true)}));
    // Letters also stand alone between commas, and a code of more than 15
    // different pairs writes the others out.
    EXPECT_EQ(ReadLine("sendir,1:1,1,37010,1,1,33,33,66,33,A,A,A,A,A, A ,33,66,A,B,33,925"),
              std::vector{Frame(0, 12, 25)});
    std::vector<TCodeRow> many;
    // Delays 1 to 20 give 20 frames, each with a lead-out pair of its own, so more than 15
    // distinct pairs occur and Compressed writes the later ones out.
    for (std::uint16_t delay = 1; delay <= 20; ++delay) many.push_back(Row(0, 12, delay));
    const std::string long_ = WriteText(GlobalCacheFormat, many);
    const std::vector<TDecodedRow> rows = ReadLine(Compressed(long_.substr(0, long_.size() - 1)));
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.back(), Frame(0, 12, 20));
}

struct TLineError {
    std::string Line;
    std::string Message;
};

// Every limit with the values on either side: the frequency, the repeat
// count, the offset, the count of periods, and their number.
TEST(SendirLine, ALineThatDoesNotReadSaysWhere) {
    // The durations of 0,12 without the lead-out, ending in a comma so a lead-out count can be
    // appended.
    const std::string frame = "33,33,66,33,33,33,33,33,33,33,33,33,33,33,33,33,33,66,33,33,66,33,33,";
    // Values count from 1 with "sendir" as value 1, so the durations begin at value 7 and pairs
    // begin at odd values.
    const std::vector<TLineError> cases = {
        {"sendir", "value 2: expected the module and connector (as \"1:1\"), found the end of the line"},
        {"sendir,1,1,37010,1,1,33,33", "value 2: expected the module and connector (as \"1:1\"), found \"1\""},
        {"sendir,1:x,1,37010,1,1,33,33", "value 2: expected the module and connector (as \"1:1\"), found \"1:x\""},
        {"sendir,1:1,65536,37010,1,1,33,33", "value 3: expected the id (0 to 65535), found \"65536\""},
        {"sendir,1:1,1,14999,1,1,33,33",
         "value 4: expected the carrier frequency in Hz (15000 to 500000), found \"14999\""},
        {"sendir,1:1,1,500001,1,1,33,33",
         "value 4: expected the carrier frequency in Hz (15000 to 500000), found \"500001\""},
        {"sendir,1:1,1,37.01k,1,1,33,33",
         "value 4: expected the carrier frequency in Hz (15000 to 500000), found \"37.01k\""},
        {"sendir,1:1,1,37010,0,1,33,33", "value 5: expected the number of times to send (1 to 50), found \"0\""},
        {"sendir,1:1,1,37010,51,1,33,33", "value 5: expected the number of times to send (1 to 50), found \"51\""},
        {"sendir,1:1,1,37010,1,0,33,33", "value 6: expected the repeat offset (an odd number from 1), found \"0\""},
        {"sendir,1:1,1,37010,1,2,33,33", "value 6: expected the repeat offset (an odd number from 1), found \"2\""},
        {"sendir,1:1,1,37010,1,3,33,33",
         "value 6: expected the repeat offset (an odd number from 1 to 2, the number of durations), found 3"},
        {"sendir,1:1,1,37010,1,1", "value 7: expected a duration in carrier periods, found the end of the line"},
        {"sendir,1:1,1,37010,1,1,",
         "value 7: expected a duration in carrier periods or a letter A to O, found the end of the line"},
        {"sendir,1:1,1,37010,1,1,33,,33",
         "value 8: expected the space of the pair begun at value 7, a duration in carrier periods, found \"\""},
        {"sendir,1:1,1,37010,1,1,33,0", "value 8: expected a duration in carrier periods (1 to 65535), found \"0\""},
        {"sendir,1:1,1,37010,1,1,33,65536",
         "value 8: expected a duration in carrier periods (1 to 65535), found \"65536\""},
        {"sendir,1:1,1,37010,1,1,33,33,33",
         "value 10: expected the space of the pair begun at value 9, found the end of the line (durations come in "
         "pairs)"},
        {"sendir,1:1,1,37010,1,1,33,-33",
         "value 8: expected the space of the pair begun at value 7, a duration in "
         "carrier periods, found \"-33\""},
        {"sendir,1:1,1,37010,1,1,A",
         "value 7: expected a duration or the letter of a pair written before it (none "
         "yet), found A"},
        {"sendir,1:1,1,37010,1,1,33,33,B",
         "value 9: expected a duration or the letter of a pair written before it (A), found B"},
        {"sendir,1:1,1,37010,1,1,33,33,33,66C",
         "value 11: expected a duration or the letter of a pair written before it (A to B), found C"},
        {"sendir,1:1,1,37010,1,1,33,33,33A",
         "value 10: expected the space of the pair begun at value 9, found the letter A, which stands for a whole "
         "pair"},
        {"sendir,1:1,1,37010,1,1,33,33a",
         "value 8: expected the space of the pair begun at value 7, a duration in "
         "carrier periods, found \"33a\""},
        {"sendir,1:1,1,37010,1,1,33,33,P",
         "value 9: expected a duration in carrier periods or a letter A to O, found \"P\""},
    };
    for (const TLineError& c : cases) {
        // The reader keeps a line's error on its one code instead of throwing, so the message is
        // compared there.
        const std::vector<TReadCode> codes = ReadCodes(GlobalCacheFormat, c.Line + "\n");
        ASSERT_EQ(codes.size(), 1u) << c.Line;
        EXPECT_EQ(codes[0].Error, "line 1: " + c.Message) << c.Line;
    }
    // The counts at the limits read: 1 and 65535 periods as a lead-out.
    EXPECT_EQ(ReadLine("sendir,1:1,1,37010,1,1," + frame + "1"), std::vector{Frame(0, 12, 0)});
    // 65535 periods at 37010 Hz last about 1770.7 ms, read as 1770 with the last Frame argument
    // set, as for a delay whose lead-out saturates.
    EXPECT_EQ(ReadLine("sendir,1:1,1,37010,1,1," + frame + "65535"), std::vector{Frame(0, 12, 1770, false, true)});
}

}  // namespace
}  // namespace tovelka::formats
