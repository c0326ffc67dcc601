/*
 * Writes each code as a Broadlink infrared packet in base64, and reads packets back from base64 or
 * hexadecimal lines. Writing turns every duration into ticks of 269/8192 ms. Each count takes one
 * byte, or 00 and two big-endian bytes, and the little-endian length goes into bytes 2 and 3
 * before the packet is base64-encoded onto one line. Reading decodes a line to bytes and checks
 * the header and the zero padding after the durations. It then gives every duration, the whole run
 * repeat-count + 1 times, to a TCaptureReading that finds the frames.
 */
#include "formats/broadlink.h"

#include "formats/capture_reading.h"
#include "formats/text_scanner.h"
#include "formats/written_text.h"

#include <array>
#include <cctype>

namespace tovelka::formats {
namespace {

// The packet: type, repeat count, the length of the durations (two bytes,
// little-endian), then the durations.
constexpr unsigned char InfraredPacket = 0x26;
// Type, repeat count and the two length bytes come before the durations, so the durations start at
// index 4.
constexpr std::size_t HeaderBytes = 4;
// The two-byte length field caps the duration bytes at 65535.
constexpr std::size_t MaxDurationBytes = 0xFFFF;
// One tick is 269/8192 ms: 269,000 us in 8,192 ticks.
constexpr std::uint64_t TickMicrosecondsNumerator = 269000;
// Durations go to ticks and back through these two numbers. For example, 1000 us is 1000 x 8192 /
// 269000 ≈ 30.45, so 30 ticks, which read back as 30 x 269000 / 8192 ≈ 985 us.
constexpr std::uint64_t TicksPerNumerator = 8192;

// Standard base64 alphabet: a character's index is its 6-bit value.
constexpr std::string_view Base64Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Reading takes a packet with or without this prefix; writing leaves it out.
constexpr std::string_view Base64Prefix = "b64:";

// A count of 1 to 255 takes one byte; 0 and counts above 255 take the 00 escape and two bytes, so
// three.
std::size_t BytesOfTicks(std::uint32_t ticks) {
    return ticks == 0 || ticks > 0xFF ? 3 : 1;
}

// Two uppercase hex digits for error messages: 0x26 gives "26".
std::string HexByte(unsigned char byte) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 0x0F]};
}

// Sums the bytes the durations will take without building the packet, so Check can refuse a code
// before anything is written.
std::size_t DurationBytes(const TRowSequence& rows) {
    std::size_t bytes = 0;
    ForEachDuration(
        rows, [&](std::uint32_t microseconds, std::size_t) { bytes += BytesOfTicks(BroadlinkTicks(microseconds)); });
    return bytes;
}

// Each three bytes make four digits of six bits, taken from bit 18 down. A tail of one byte gives
// two digits and "==", and a tail of two bytes gives three digits and "=". For example, 26 00
// forms group 0x260000, which gives digits 9 ("J") and 32 ("g") and then "=", so "Jg==".
void AppendBase64(std::string& out, std::string_view bytes) {
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                                    static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                    static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += Base64Digits[(group >> shift) & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 0) return;
    std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += Base64Digits[group >> 18];
    out += Base64Digits[(group >> 12) & 0x3F];
    out += rest == 2 ? Base64Digits[(group >> 6) & 0x3F] : '=';
    out += '=';
}

class TBroadlinkWriter : public TCodeWriter {
public:
    // The byte count decides, not the number of durations: a duration of 0 ticks or of 256 ticks
    // or more takes three bytes.
    void Check(std::string_view, const TRowSequence& rows) override {
        const std::size_t bytes = DurationBytes(rows);
        if (bytes > MaxDurationBytes)
            throw EFormatRefused("the code has " + std::to_string(bytes) +
                                 " bytes of durations; a Broadlink packet holds at most 65535 (its length is two "
                                 "bytes)");
    }

    // The packet is at most 64 KiB (Check refused longer ones), so it is
    // made whole, its length known, before it is written.
    TWriteNotes Code(std::string_view, const TRowSequence& rows, TTextSink& out) override {
        // Type 0x26, repeat count 0 (sent once), and two length bytes that are filled in once the
        // durations are appended.
        std::string packet{static_cast<char>(InfraredPacket), '\0', '\0', '\0'};
        ForEachDuration(rows, [&](std::uint32_t microseconds, std::size_t) {
            AppendBroadlinkTicks(packet, BroadlinkTicks(microseconds));
        });
        // The length leaves out the header and is stored little-endian: 300 bytes gives 2C 01.
        const std::size_t length = packet.size() - HeaderBytes;
        packet[2] = static_cast<char>(length & 0xFF);
        packet[3] = static_cast<char>(length >> 8);
        // The whole packet is encoded into the piece at once and ends with a newline, one code per
        // line.
        TPieceWriter piece(out);
        AppendBase64(piece.Text(), packet);
        piece << '\n';
        piece.Finish();
        return {};
    }
};

// The bytes of a packet written in hexadecimal, blanks allowed between
// bytes. Places count the line's characters from 1.
std::string HexBytes(std::string_view line) {
    std::string bytes;
    int high = -1;  // the first digit of a byte, once read
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Blanks are skipped only between bytes. A blank between the two digits of a byte goes on
        // to the digit lookup and is refused there.
        if (IsBlank(c) && high < 0) continue;
        const std::size_t digit =
            std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (digit == std::string_view::npos)
            throw EDecodeError("character", i + 1,
                               std::string(high < 0 ? "expected a hexadecimal byte"
                                                    : "expected the second hexadecimal digit of a byte") +
                                   ", found " + Quoted(line.substr(i, 1)));
        if (high < 0) {
            high = static_cast<int>(digit);
        } else {
            // The high digit is shifted four bits: "2" then "6" gives 0x26.
            bytes += static_cast<char>(high << 4 | static_cast<int>(digit));
            high = -1;
        }
    }
    // An odd digit count leaves a high digit pending; the error points one past the end of the
    // line.
    if (high >= 0)
        throw EDecodeError("character", line.size() + 1,
                           "expected the second hexadecimal digit of a byte, found the end of the line");
    return bytes;
}

// The bytes of a packet in base64, with or without its "=" padding; the
// text begins at character first of the line.
std::string Base64Bytes(std::string_view text, std::size_t first) {
    std::string bytes;
    std::uint32_t group = 0;
    std::size_t digits = 0;  // of the group
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // "=" counts as padding only after at least two digits of a group, and only while the
        // group has fewer than four characters. Once padding has begun, any other character is
        // refused.
        if (c == '=' && digits >= 2 && padding + digits < 4) {
            ++padding;
            continue;
        }
        const std::size_t value = Base64Digits.find(c);
        if (value == std::string_view::npos || padding > 0)
            throw EDecodeError("character", first + i,
                               std::string(padding > 0 ? "expected the end of the line after the \"=\" padding"
                                                       : "expected a base64 digit (A-Z, a-z, 0-9, + or /)") +
                                   ", found " + Quoted(text.substr(i, 1)));
        // Each digit adds six bits; four digits make a 24-bit group that gives three bytes.
        group = group << 6 | static_cast<std::uint32_t>(value);
        if (++digits == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8 & 0xFF);
            bytes += static_cast<char>(group & 0xFF);
            group = 0;
            digits = 0;
        }
    }
    // One leftover digit holds only six bits, which is less than a byte.
    if (digits == 1)
        throw EDecodeError("character", first + text.size(),
                           "expected another base64 digit: one alone holds no whole byte");
    // Padding may be left out, but if present it must complete the group: "Jg==" and "Jg" read the
    // same, and "Jg=" is refused.
    if (padding > 0 && digits + padding != 4)
        throw EDecodeError("character", first + text.size(), "expected \"=\" to fill the group of four");
    // Two leftover digits hold 12 bits, one byte in the top 8; three hold 18 bits, two bytes in
    // the top 16. For example, "Jg" gives 9 << 6 | 32 = 608, and 608 >> 4 = 0x26.
    if (digits == 2) bytes += static_cast<char>(group >> 4);
    if (digits == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2 & 0xFF);
    }
    return bytes;
}

// A packet's durations, read straight into frames: the packet is held
// (at most the line), its durations a piece at a time. A repeat count of N
// sends the durations N + 1 times, and so they are read.
struct TDecodeBroadlinkLine {
    static void Read(std::string_view line, const TReaderOptions& options, TReadCode& code) {
        // Places in the read code count packet bytes, while errors from decoding the line itself
        // count characters.
        code.PlaceName = "byte";
        const std::string_view text = Trimmed(line);
        // The 1-based position of the trimmed text within the line.
        const std::size_t first = static_cast<std::size_t>(text.data() - line.data()) + 1;
        // Without the prefix, a line is base64 only if its first character is not a hex digit. A
        // packet's base64 begins "J", so it is caught, and anything starting with a hex digit is
        // read as hex.
        const bool base64 = text.starts_with(Base64Prefix) ||
                            (!text.empty() && !std::isxdigit(static_cast<unsigned char>(text.front())));
        const std::string_view encoded = text.starts_with(Base64Prefix) ? text.substr(Base64Prefix.size()) : text;
        if (encoded.empty())
            throw EDecodeError("character", first + text.size() - encoded.size(),
                               std::string("expected a Broadlink packet in base64 or hexadecimal, found ") +
                                   (text.empty() ? "an empty line" : "nothing after \"b64:\""));
        // Hex gets the untrimmed line, so its positions already count from the start of the line;
        // base64 is given its offset instead.
        const std::string packet = base64 ? Base64Bytes(encoded, first + text.size() - encoded.size()) : HexBytes(line);
        ReadPacket(packet, options, code);
    }

    static void ReadPacket(std::string_view packet, const TReaderOptions& options, TReadCode& code) {
        if (packet.size() < HeaderBytes)
            throw EDecodeError("byte", packet.size() + 1,
                               "expected the 4-byte header of a Broadlink packet, found the end of the packet");
        const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(packet[index]); };
        // Only the infrared type, 0x26, is read.
        if (byte(0) != InfraredPacket)
            throw EDecodeError("byte", 1, "expected 26 (an infrared packet), found " + HexByte(byte(0)));
        const unsigned repeats = byte(1);
        // Little-endian: bytes 2C 01 give a length of 300.
        const std::size_t length = byte(2) | std::size_t{byte(3)} << 8;
        const std::size_t end = HeaderBytes + length;
        const std::string lengthText =
            "the length gives " + std::to_string(length) + (length == 1 ? " byte" : " bytes") + " of durations";
        // Bytes after the stated length may follow only as zero padding.
        for (std::size_t at = end; at < packet.size(); ++at)
            if (byte(at) != 0)
                throw EDecodeError(
                    "byte", at + 1,
                    "expected zero padding after the durations (" + lengthText + "), found " + HexByte(byte(at)));

        TCaptureReading reading("byte", options);
        // The durations are given repeats + 1 times. Each pass starts again at HeaderBytes, so
        // places repeat from one pass to the next.
        for (unsigned pass = 0; pass <= repeats; ++pass) {
            for (std::size_t at = HeaderBytes; at < end;) {
                const std::size_t place = at + 1;
                // If the length reaches past the packet, the error is placed where the missing
                // duration would begin.
                if (at >= packet.size())
                    throw EDecodeError("byte", place,
                                       "expected a duration, found the end of the packet (" + lengthText + ")");
                std::uint32_t ticks = byte(at++);
                // A 00 byte escapes a big-endian two-byte count: 00 01 2C is 300 ticks, about 9851
                // us.
                if (ticks == 0) {
                    // The escape must fit first inside the stated length and then inside the
                    // packet itself.
                    if (at + 2 > end)
                        throw EDecodeError("byte", place,
                                           "a long duration (00 and two bytes) runs past the end of the durations (" +
                                               lengthText + ")");
                    if (at + 2 > packet.size())
                        throw EDecodeError("byte", packet.size() + 1,
                                           "expected the two bytes of a long duration, found the end of the packet");
                    ticks = std::uint32_t{byte(at)} << 8 | byte(at + 1);
                    at += 2;
                }
                // ticks x 269000/8192 us, to the nearest microsecond.
                const std::uint64_t microseconds =
                    (ticks * TickMicrosecondsNumerator * 2 + TicksPerNumerator) / (2 * TicksPerNumerator);
                // The place is the 1-based byte where the duration begins, its 00 escape included.
                reading.Add({static_cast<std::uint32_t>(microseconds), place});
            }
        }
        // One past the durations is the place Finish reports when no frame was found.
        reading.Finish(end + 1, "the end of the durations");
        reading.TakeInto(code);
    }
};

// An empty word is not hex.
bool IsHexDigits(std::string_view word) {
    if (word.empty()) return false;
    for (const char c : word)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Base64 of a packet begins "J" and a digit of g to v (0x26 and the high
// bits of the repeat count), after "b64:" or not; hexadecimal with "26".
// No other format's first line begins so (raw timings begin with a sign,
// mode2 with a word, lircd.conf with "#" or "begin", Flipper with
// "Filetype:", Global Cache with "sendir,").
bool HasShape(std::string_view line) {
    std::string_view text = Trimmed(line);
    if (text.starts_with(Base64Prefix)) return true;
    // The first base64 digit of 0x26 is "J". The second takes its top two bits from 0x26's low
    // bits (10) and its low four from the repeat count's high nibble, so index 32 to 47: "g" to
    // "v".
    if (text.size() >= 2 && text[0] == 'J' && text[1] >= 'g' && text[1] <= 'v') return true;
    return BeginsBroadlinkHex(line);
}

}  // namespace

bool BeginsBroadlinkHex(std::string_view line) {
    const std::string_view first = NextWord(line);
    // The first word must be an even number of hex digits starting "26"; a longer word such as
    // "2600" is enough on its own.
    if (!IsHexDigits(first) || first.size() % 2 != 0 || !first.starts_with("26")) return false;
    if (first.size() > 2) return true;
    // The second NextWord call gives the next word: a lone "26" also needs a hex word of at least
    // two digits after it.
    const std::string_view second = NextWord(line);
    return second.size() >= 2 && IsHexDigits(second);
}

// Adding the numerator before dividing by twice it rounds to the nearest tick: 1000 us gives
// (16,384,000 + 269,000) / 538,000 = 30.
std::uint32_t BroadlinkTicks(std::uint32_t microseconds) {
    // microseconds x 8192/269000, to the nearest tick. No whole microsecond
    // lies halfway between two ticks: that would take 2048 x microseconds =
    // 33625 x an odd number.
    return static_cast<std::uint32_t>(
        (std::uint64_t{microseconds} * TicksPerNumerator * 2 + TickMicrosecondsNumerator) /
        (2 * TickMicrosecondsNumerator));
}

void AppendBroadlinkTicks(std::string& packet, std::uint32_t ticks) {
    if (BytesOfTicks(ticks) == 1) {
        packet += static_cast<char>(ticks);
        return;
    }
    // 00 marks the escape, then the high byte and the low byte: 300 ticks gives 00 01 2C.
    packet += '\0';
    packet += static_cast<char>(ticks >> 8 & 0xFF);
    packet += static_cast<char>(ticks & 0xFF);
}

// Each line is one packet read by the line-per-code reader; saturated lead-outs are limited as for
// Pronto and shown as "FFFF".
const TFormat BroadlinkFormat{
    .Name = "broadlink",
    .Summary = "a Broadlink packet in base64, as Home Assistant takes it after b64:",
    .Example = "JgAaABsbNhsbGxsbGxsbGxsbGxsbNhsbNhsbAAL5",
    .LeadOut = TLeadOutLimit{MaxProntoDelay, "FFFF"},
    .Names = {},
    .MakeWriter = WriterOf<TBroadlinkWriter>,
    .HasShape = HasShape,
    .CodePerLine = true,
    .MakeReader = ReaderOf<TLinePerCodeReader<TDecodeBroadlinkLine>>,
};

}  // namespace tovelka::formats
