/*
 * Rebuilds RC5 frames from mark and space runs, one half-bit symbol at a time, into the bit mask
 * symbols_, with count_ symbols read so far. AddMark opens a frame and AddSpace continues it. Once
 * AddMark reports all 28 symbols, the caller passes the lead-out to FinishFrame, which stores the
 * decoded row. AddEmptyRowCode and EndOfLine fail mid-frame, and every broken rule throws
 * EDecodeError at a token position.
 */
#include "codegen/rc5_frame_reader.h"

#include <string>

namespace tovelka {
namespace {

constexpr int FrameBits = 14;
constexpr int FrameSymbols = 2 * FrameBits;

bool SymbolAt(std::uint32_t symbols, int index) {
    return (symbols >> index) & 1u;
}

// Frame bit 13 is symbols 0 and 1, bit 0 symbols 26 and 27.
int BitOfSymbol(int index) {
    return FrameBits - 1 - index / 2;
}

}  // namespace

bool TRC5FrameReader::AddMark(int halfBits, std::size_t token) {
    if (count_ == 0) {
        symbols_ = 0;
        // Symbol 0, the start bit's leading space, never appears in the runs, so it is counted as
        // a clear bit. Because a frame opens with a mark, Append's pair check then forces the
        // start bit to be 1.
        count_ = 1;
        frameStart_ = token;
    }
    for (int i = 0; i < halfBits; ++i) Append(true, token);
    if (count_ == FrameSymbols - 1) Append(false, token);  // the lead-out begins with bit 0's space half
    // True tells the caller that the next word is the lead-out and that FinishFrame must follow.
    return count_ == FrameSymbols;
}

void TRC5FrameReader::AddSpace(int halfBits, std::size_t token) {
    for (int i = 0; i < halfBits; ++i) Append(false, token);
}

void TRC5FrameReader::Append(bool mark, std::size_t token) {
    if (count_ == FrameSymbols)
        throw EDecodeError(placeName_, token,
                           "expected the frame that began at " + PlaceText(frameStart_) +
                               " to end after 14 bits, found a run that goes on past bit 0");
    const int index = count_++;
    if (mark) symbols_ |= 1u << index;
    // Each odd index closes a bit, and equal halves break Manchester coding: symbols 4 and 5 both
    // marks fail for bit 11.
    if (index % 2 == 1 && SymbolAt(symbols_, index - 1) == mark)
        throw EDecodeError(placeName_, token,
                           "expected a mark and a space in frame bit " + std::to_string(BitOfSymbol(index)) +
                               " (Manchester coding), found two " + (mark ? "marks" : "spaces"));
}

std::string TRC5FrameReader::PlaceText(std::size_t place) const {
    return std::string(placeName_) + ' ' + std::to_string(place);
}

TDecodedRow RowOfRC5Symbols(std::uint32_t symbols) {
    // A bit's value is its second half: space-mark is 1, mark-space is 0.
    unsigned word = 0;
    // Odd indices 1 to 27 give bits 13 down to 0, so bit 13 of word is the start bit.
    for (int index = 1; index < FrameSymbols; index += 2) word = (word << 1) | (SymbolAt(symbols, index) ? 1u : 0u);

    TDecodedRow row;
    row.Toggle = (word >> 11) & 1u;
    row.System = static_cast<std::uint16_t>((word >> 6) & 0x1Fu);
    const unsigned fieldBit = (word >> 12) & 1u;  // set for commands 0 to 63
    // A clear field bit adds 64: a clear field bit with low bits 6 gives command 70.
    row.Command = static_cast<std::uint16_t>((fieldBit ? 0u : 0x40u) | (word & 0x3Fu));
    return row;
}

void TRC5FrameReader::FinishFrame(std::uint32_t delay, bool saturated) {
    TDecodedRow row = RowOfRC5Symbols(symbols_);
    row.Delay = delay;
    row.Saturated = saturated;
    row.Token = frameStart_;
    rows_.push_back(row);
    // Resetting count_ lets the next AddMark open a new frame.
    count_ = 0;
}

void TRC5FrameReader::AddEmptyRowCode(std::size_t token) {
    if (count_ != 0) FailCutShort(token, 0, "an empty token");
    TDecodedRow row;
    row.Rejected = true;
    row.Token = token;
    rows_.push_back(row);
}

void TRC5FrameReader::EndOfLine(std::size_t token, std::string_view found) {
    if (count_ != 0) FailCutShort(token, 0, found);
}

void TRC5FrameReader::FailCutShort(std::size_t token, std::size_t pairStart, std::string_view found) const {
    // Mid-frame, the error points to the frame's first token; between frames, it points to the
    // caller's pairStart.
    const std::size_t start = count_ != 0 ? frameStart_ : pairStart;
    // With all 28 symbols read, only the lead-out is missing.
    const std::string what = count_ == FrameSymbols ? "the lead-out of the frame" : "the rest of the 14-bit frame";
    throw EDecodeError(placeName_, token,
                       "expected " + what + " that began at " + PlaceText(start) + ", found " + std::string(found));
}

}  // namespace tovelka
