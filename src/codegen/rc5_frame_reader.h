#pragma once

#include "codegen/rc5_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovelka {

// The row a whole frame carries, from its 28 half-bit symbols: bit i of
// symbols is symbol i (1 = mark), symbol 0 the space that opens the start
// bit. Its delay and place are left to the caller.
TDecodedRow RowOfRC5Symbols(std::uint32_t symbols);

// Puts the runs of a code line's body back together into 14-bit RC5 frames,
// whatever the layout: the layout readers measure each run in half-bits and
// hand them over in line order. Throws EDecodeError for a Manchester
// violation or a frame that is not 14 bits.
class TRC5FrameReader {
public:
    // Places are counted as tokens of a line unless another name is given
    // ("line", "value"); it names them in every error.
    explicit TRC5FrameReader(std::string_view placeName = "token") : placeName_(placeName) {}

    // A mark run of 1 or 2 half-bits, the first of its burst pair. Returns
    // true when it completes the frame: the pair's space is then the lead-out
    // and goes to FinishFrame instead of AddSpace.
    bool AddMark(int halfBits, std::size_t token);
    void AddSpace(int halfBits, std::size_t token);
    void FinishFrame(std::uint32_t delay, bool saturated);

    // An empty token: the place of a row the generator rejected.
    void AddEmptyRowCode(std::size_t token);
    // No token follows; token is the position one past the last, found
    // what the reader calls the end.
    void EndOfLine(std::size_t token, std::string_view found = "the end of the line");

    // Where an unfinished burst pair (begun at pairStart) met an empty token
    // or the end of the line.
    [[noreturn]] void FailCutShort(std::size_t token, std::size_t pairStart, std::string_view found) const;

    // The rows finished so far, taken out.
    std::vector<TDecodedRow> TakeRows() { return std::exchange(rows_, {}); }

private:
    void Append(bool mark, std::size_t token);
    // "token 5", "line 12": a place as the errors name it.
    std::string PlaceText(std::size_t place) const;

    // Half-bit symbols of the frame so far, bit i of symbols_ being symbol i
    // (1 = mark). Symbol 0 is the space that opens the start bit; the line
    // leaves it out.
    std::string_view placeName_;
    std::uint32_t symbols_ = 0;
    int count_ = 0;  // 0 between frames
    std::size_t frameStart_ = 0;
    std::vector<TDecodedRow> rows_;
};

}  // namespace tovelka
