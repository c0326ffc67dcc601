/*
 * Rewrites text for showing on a terminal: ASCII control bytes, DEL, C1 controls and every byte
 * outside a well-formed UTF-8 sequence become \xHH, and everything else is copied.
 * QuotedForTerminal walks the text once and asks SequenceLength to check each multi-byte sequence;
 * IsPrintableText reuses it by comparing lengths.
 */
#include "text/printable_text.h"

namespace tovelka {
namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence of two or more bytes that
// starts at text[at], or 0 when there is none (overlong forms, surrogates
// and values above U+10FFFF are not well-formed).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs A0..BF next, which shuts out overlong forms; ED needs 80..9F, which shuts out
        // surrogates: ED A0 80 would be U+D800.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 followed by 80..8F would be overlong; F4 followed by anything above 8F would pass
        // U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length check comes first, so no byte past the end is read.
    if (text.size() - at < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(byte(i))) return 0;
    return length;
}

void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0xF];
}

}  // namespace

bool IsPrintableText(std::string_view text) {
    // An escaped byte grows to four characters, so equal lengths mean nothing was escaped.
    return QuotedForTerminal(text).size() == text.size();
}

std::string QuotedForTerminal(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte == 0x7F)
                AppendEscaped(quoted, byte);
            else
                quoted += static_cast<char>(byte);
            ++at;
            continue;
        }
        const std::size_t length = SequenceLength(text, at);
        // An invalid lead byte is escaped alone and the scan resumes at the next byte: C3 41 gives
        // \xC3 then A.
        const std::size_t taken = length == 0 ? 1 : length;
        // U+0080..U+009F are C2 80..C2 9F.
        const bool c1 = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F;
        if (length == 0 || c1) {
            for (std::size_t i = 0; i < taken; ++i) AppendEscaped(quoted, static_cast<unsigned char>(text[at + i]));
        } else {
            quoted.append(text, at, taken);
        }
        at += taken;
    }
    return quoted;
}

}  // namespace tovelka
