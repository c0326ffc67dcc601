#include "formats/broadlink.h"

#include "codegen/rc5_timing.h"
#include "format_io.h"
#include "formats/raw_timings.h"
#include "support/code_rows.h"
#include "support/expect_throw_msg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tovelka::formats {
namespace {

using test::Frame;
using test::FrameOfPairs;
using test::ReadCodes;
using test::ReadRows;
using test::Row;
using test::WithoutPlaces;
using test::WriteText;

std::string FromBase64(std::string_view text) {
    constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=' || c == '\n') break;
        bits = bits << 6 | static_cast<std::uint32_t>(digits.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            bytes += static_cast<char>(bits >> count & 0xFF);
        }
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    constexpr std::string_view digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (i + j < bytes.size() ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j)
            text += i + j * 3 / 4 < bytes.size() || j == 0 ? digits[group >> (18 - 6 * j) & 0x3F] : '=';
    }
    return text;
}

std::string Hex(std::string_view bytes, std::string_view between) {
    std::string text;
    for (const char c : bytes) {
        if (!text.empty()) text += between;
        constexpr std::string_view digits = "0123456789ABCDEF";
        text += digits[static_cast<unsigned char>(c) >> 4];
        text += digits[static_cast<unsigned char>(c) & 0x0F];
    }
    return text;
}

std::string PacketOf(const std::vector<TCodeRow>& rows) {
    return FromBase64(WriteText(BroadlinkFormat, rows));
}

std::vector<TDecodedRow> ReadLine(const std::string& line) {
    return WithoutPlaces(ReadRows(BroadlinkFormat, line));
}

// Row 0,12: marks and spaces of 892 us are 27 ticks (1B), of 1783 us 54
// (36); the lead-out of 24993 us is 761 ticks, 00 02 F9. 26 bytes of
// durations (1A 00).
TEST(BroadlinkPacket, ExactPacket) {
    const std::string text = WriteText(BroadlinkFormat, std::vector{Row(0, 12, 25)});
    EXPECT_EQ(text, "JgAaABsbNhsbGxsbGxsbGxsbGxsbNhsbNhsbAAL5\n");
    EXPECT_EQ(Hex(FromBase64(text), " "),
              "26 00 1A 00 1B 1B 36 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 1B 36 1B 1B 36 1B 1B 00 02 F9");
    // A code of no frame is an empty packet, which reads back as no rows.
    const std::string empty = WriteText(BroadlinkFormat, std::vector{Row(0, 0, 6000)});
    EXPECT_EQ(empty, "JgAAAA==\n");
    EXPECT_TRUE(ReadLine(empty).empty());
}

struct TTickCase {
    std::uint32_t Microseconds;
    std::uint32_t Ticks;
    std::string Bytes;  // in hexadecimal
};

// A tick is 269/8192 ms (32.8369 us); 255 ticks are the longest in one
// byte, and 0 cannot be one byte (00 begins a long duration).
TEST(BroadlinkPacket, DurationsAreTicksToTheNearestInOneOrThreeBytes) {
    const std::vector<TTickCase> cases = {
        {16, 0, "00 00 00"},
        {17, 1, "01"},
        {8356, 254, "FE"},
        {8389, 255, "FF"},
        {8390, 256, "00 01 00"},
        {8422, 256, "00 01 00"},
        {8423, 257, "00 01 01"},
        {1770726, 53925, "00 D2 A5"},  // the lead-out FFFF, the longest we write, fits two bytes
        {2151972, 65535, "00 FF FF"},
    };
    for (const TTickCase& c : cases) {
        EXPECT_EQ(BroadlinkTicks(c.Microseconds), c.Ticks) << c.Microseconds;
        std::string bytes;
        AppendBroadlinkTicks(bytes, c.Ticks);
        EXPECT_EQ(Hex(bytes, " "), c.Bytes) << c.Ticks;
    }
    EXPECT_EQ(MicrosecondsOfPeriods(0xFFFF), 1770726u);
}

// Every delay comes back exactly, saturated ones as the longest that fits:
// a lead-out moves by at most half a tick (16 us), well within the half
// period of carrier 0070 (13.5 us) times the 37 periods of a millisecond.
TEST(BroadlinkPacket, EveryDelayComesBack) {
    for (const bool toggle : {false, true})
        for (std::uint16_t delay = 0; delay <= 5000; ++delay) {
            const std::vector<TDecodedRow> rows =
                ReadLine(WriteText(BroadlinkFormat, std::vector{Row(31, 127, delay, toggle)}));
            ASSERT_EQ(rows.size(), 1u);
            ASSERT_EQ(rows[0], Frame(31, 127, std::min<std::uint32_t>(delay, MaxProntoDelay), toggle, delay > 1770))
                << delay;
        }
}

// python-broadlink's data_to_pulses, from its documentation: after the
// 4-byte header, up to the length the packet gives, a byte is a count of
// ticks, or 00 and a count in two bytes, big-endian; each becomes
// int(count x 32.84), whole microseconds cut down.
std::vector<std::uint32_t> PythonBroadlinkPulses(std::string_view packet) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(packet[i]); };
    std::vector<std::uint32_t> pulses;
    const std::size_t end = std::min<std::size_t>(4 + byte(2) + 256 * byte(3), packet.size());
    for (std::size_t i = 4; i < end;) {
        std::uint32_t chunk = byte(i++);
        if (chunk == 0) {
            chunk = 256 * byte(i) + byte(i + 1);
            i += 2;
        }
        pulses.push_back(static_cast<std::uint32_t>(chunk * 32.84));
    }
    return pulses;
}

// Its tick of 32.84 us is 0.0094% longer than 269/8192 ms, so its reading
// of a duration drifts from ours by a tick every 10,600 ticks or so: our
// durations come back within one tick up to about 160 ms, longer lead-outs
// within one tick and 0.0094%. Both read as the same rows.
TEST(BroadlinkPacket, PythonBroadlinkReadsOurDurationsWithinATick) {
    constexpr double tick = 269000.0 / 8192;
    constexpr double drift = 32.84 / tick - 1;
    for (std::uint16_t delay = 0; delay <= 5000; delay += 7) {
        const std::vector rows{Row(5, 70, delay, true), Row(0, 12, 25)};
        const TDurations ours = CodeDurations(rows);
        const std::vector<std::uint32_t> theirs = PythonBroadlinkPulses(PacketOf(rows));
        ASSERT_EQ(theirs.size(), ours.size());
        std::string raw;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const double off = std::abs(double(theirs[i]) - double(ours[i]));
            if (ours[i] <= 160000)
                ASSERT_LE(off, 32.84) << delay << " duration " << i;
            else
                ASSERT_LE(off, 32.84 + ours[i] * drift) << delay << " duration " << i;
            raw += (i % 2 == 0 ? " +" : " -") + std::to_string(theirs[i]);
        }
        EXPECT_EQ(
            WithoutPlaces(ReadRows(RawTimingsFormat, raw.substr(1))),
            (std::vector{Frame(5, 70, std::min<std::uint16_t>(delay, 1770), true, delay > 1770), Frame(0, 12, 25)}))
            << delay;
    }
}

// What devices and other tools hand over: base64 with or without "b64:",
// hexadecimal with or without blanks, the zero padding of learned codes.
TEST(BroadlinkPacket, ReadsEveryFormOfAPacket) {
    const std::vector rows{Row(3, 9, 100), Row(3, 9, 100, true)};
    const std::string packet = PacketOf(rows);
    const std::string base64 = WriteText(BroadlinkFormat, rows);
    std::string unpadded = base64.substr(0, base64.size() - 1);
    while (unpadded.ends_with('=')) unpadded.pop_back();
    ASSERT_NE(packet.size() % 3, 0u);
    std::string padded = packet;
    padded.resize((packet.size() + 15) / 16 * 16 + 16, '\0');
    const std::vector<std::string> forms = {
        base64.substr(0, base64.size() - 1),
        "b64:" + base64.substr(0, base64.size() - 1),
        "  " + unpadded + "\r",  // no padding, a CR LF line end
        Hex(packet, " "),
        Hex(packet, ""),
        Hex(packet, "  "),
        "b64:" + ToBase64(padded),
        Hex(padded, " "),
    };
    for (const std::string& form : forms)
        EXPECT_EQ(ReadLine(form), (std::vector{Frame(3, 9, 100), Frame(3, 9, 100, true)})) << form;
}

// A learned code ends with its last mark and the long silence of 00 0D 05
// (3333 ticks, 109 ms); a repeat count of 2 sends the packet three times.
TEST(BroadlinkPacket, ReadsLearnedCodesAndRepeats) {
    std::string packet = PacketOf(std::vector{Row(3, 9, 0)});
    packet.pop_back();  // the lead-out: 27 ticks, one byte
    packet += std::string("\x00\x0D\x05", 3);
    packet[2] = static_cast<char>(packet.size() - 4);
    EXPECT_EQ(ReadLine(Hex(packet, " ")), std::vector{Frame(3, 9, 109)});
    packet[1] = 2;
    EXPECT_EQ(ReadLine(Hex(packet, " ")), (std::vector{Frame(3, 9, 109), Frame(3, 9, 109), Frame(3, 9, 109)}));
}

// Frames of 7 to 14 pairs without a delay hold one byte a duration, and
// every lead-out of three bytes is one of an even number of durations, so
// no code has an odd number of bytes: 65534 and 65536 are the counts
// beside the limit of 65535.
TEST(BroadlinkPacket, APacketHoldsAtMost65535BytesOfDurations) {
    for (const auto& [last, bytes] : std::vector<std::pair<int, std::size_t>>{{7, 65534}, {8, 65536}}) {
        std::vector<TCodeRow> code(2340, FrameOfPairs(14));
        code.push_back(FrameOfPairs(last));
        ASSERT_EQ(CodeDurations(code).size(), bytes);
        const std::unique_ptr<TCodeWriter> writer = BroadlinkFormat.MakeWriter({});
        if (bytes > 65535) {
            EXPECT_THROW_MSG(writer->Check("Long", TRowSpan(code)), EFormatRefused,
                             "the code has " + std::to_string(bytes) +
                                 " bytes of durations; a Broadlink packet holds at most 65535 (its length is two "
                                 "bytes)");
        } else {
            EXPECT_NO_THROW(writer->Check("Long", TRowSpan(code)));
            const std::string packet = PacketOf(code);
            EXPECT_EQ(Hex(packet.substr(0, 4), " "), "26 00 FE FF");
            EXPECT_EQ(ReadLine(Hex(packet, "")).size(), code.size());
        }
    }
}

struct TPacketError {
    std::string Line;
    std::string Message;
};

TEST(BroadlinkPacket, APacketThatDoesNotReadSaysWhere) {
    const std::vector<TPacketError> cases = {
        {"", "character 1: expected a Broadlink packet in base64 or hexadecimal, found an empty line"},
        {" b64:", "character 6: expected a Broadlink packet in base64 or hexadecimal, found nothing after \"b64:\""},
        {"b64:Jg!A", "character 7: expected a base64 digit (A-Z, a-z, 0-9, + or /), found \"!\""},
        {"JgAaA", "character 6: expected another base64 digit: one alone holds no whole byte"},
        {"Jg=", "character 4: expected \"=\" to fill the group of four"},
        {"JgAaAA==x", "character 9: expected the end of the line after the \"=\" padding, found \"x\""},
        {"JgA=", "byte 3: expected the 4-byte header of a Broadlink packet, found the end of the packet"},
        {"26 00 0", "character 8: expected the second hexadecimal digit of a byte, found the end of the line"},
        {"26 0 0", "character 5: expected the second hexadecimal digit of a byte, found \" \""},
        {"26 00 0g", "character 8: expected the second hexadecimal digit of a byte, found \"g\""},
        {"26 00 -1", "character 7: expected a hexadecimal byte, found \"-\""},
        {"B2 00 02 00 1B 1B", "byte 1: expected 26 (an infrared packet), found B2"},
        {"26 00 04 00 1B 1B",
         "byte 7: expected a duration, found the end of the packet (the length gives 4 bytes of durations)"},
        {"26 00 02 00 1B 00 00 00",
         "byte 6: a long duration (00 and two bytes) runs past the end of the durations (the length gives 2 bytes "
         "of durations)"},
        {"26 00 04 00 1B 00 01", "byte 8: expected the two bytes of a long duration, found the end of the packet"},
        {"26 00 01 00 1B 00 07",
         "byte 7: expected zero padding after the durations (the length gives 1 byte of durations), found 07"},
    };
    for (const TPacketError& c : cases) {
        const std::vector<TReadCode> codes = ReadCodes(BroadlinkFormat, c.Line + "\n");
        ASSERT_EQ(codes.size(), 1u) << c.Line;
        EXPECT_EQ(codes[0].Error, "line 1: " + c.Message) << c.Line;
        EXPECT_TRUE(codes[0].Rows.empty());
    }
}

}  // namespace
}  // namespace tovelka::formats
