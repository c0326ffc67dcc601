#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tovelka {

// The bytes From up to To of a text replaced by Text; From == To inserts it.
struct TTextSplice {
    std::size_t From = 0;
    std::size_t To = 0;
    std::string Text;
};

// Applies the splices to the text in place: each byte that stays is moved at
// most once, and the text takes no second buffer unless it has to grow beyond
// its capacity. The splices lie within the text, in order, none overlapping
// another (one may end where the next begins); otherwise the result is
// undefined.
inline void ApplySplices(std::string& text, const std::vector<TTextSplice>& splices) {
    const std::size_t oldSize = text.size();
    // The old text between the splices, and how far each piece moves.
    struct TPiece {
        std::size_t Begin;
        std::size_t End;
        std::ptrdiff_t Shift;
    };
    std::vector<TPiece> pieces;
    pieces.reserve(splices.size() + 1);
    std::ptrdiff_t shift = 0;
    std::size_t begin = 0;
    for (const TTextSplice& splice : splices) {
        pieces.push_back({begin, splice.From, shift});
        shift += static_cast<std::ptrdiff_t>(splice.Text.size()) - static_cast<std::ptrdiff_t>(splice.To - splice.From);
        begin = splice.To;
    }
    pieces.push_back({begin, oldSize, shift});
    const std::size_t newSize = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(oldSize) + shift);

    if (newSize > oldSize) text.resize(newSize);
    // A piece moving left lands beyond where every piece before it lands, so
    // those go first to last; a piece moving right, last to first. Neither
    // lands on a piece that has yet to move.
    auto move = [&text](const TPiece& piece) {
        std::char_traits<char>::move(text.data() + piece.Begin + piece.Shift, text.data() + piece.Begin,
                                     piece.End - piece.Begin);
    };
    for (const TPiece& piece : pieces)
        if (piece.Shift < 0) move(piece);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        if (piece->Shift > 0) move(*piece);
    for (std::size_t i = 0; i < splices.size(); ++i)
        std::copy(splices[i].Text.begin(), splices[i].Text.end(),
                  text.begin() + static_cast<std::ptrdiff_t>(splices[i].From) + pieces[i].Shift);
    if (newSize < oldSize) text.resize(newSize);
}

}  // namespace tovelka
