/*
 * Produces the code line in pieces: a header chosen by format from the pair total of the enabled
 * rows, then each row's code appended in order. Because the total is counted without encoding, the
 * header can be written before any row.
 */
#include "codegen/code_line_pieces.h"

#include "codegen/hex.h"
#include "codegen/rc5_encoder.h"

namespace tovelka {

int CodeLinePairTotal(std::span<const TCodeRow> rows) {
    int total = 0;
    for (const TCodeRow& row : rows)
        if (row.Enabled) total += RC5PairCount(row.Toggle, row.System, row.Command, row.Delay);
    return total;
}

std::string ProntoHeader(int oncePairs, int repeatPairs) {
    std::string header(ProntoHeaderPrefix);
    AppendHexWord(header, static_cast<unsigned>(oncePairs));
    header += ' ';
    AppendHexWord(header, static_cast<unsigned>(repeatPairs));
    return header;
}

std::string CodeLineHeader(int format, int pairTotal) {
    // Pronto puts the whole total in the once sequence and zero in the repeat one; any format
    // other than Pronto or internal gets an empty header.
    if (format == cfPronto) return ProntoHeader(pairTotal, 0);
    if (format == cfInternal) return std::string(InternalHeader);
    return {};
}

int AppendCodeLineRow(std::string& out, int format, const TCodeRow& row) {
    if (!row.Enabled) return 0;
    const std::size_t before = out.size();
    const int pairs =
        AppendRC5Code(out, static_cast<TCodeFormat>(format), row.Toggle, row.System, row.Command, row.Delay);
    // The space before the row's first token separates it from what comes
    // before; a row without tokens still leaves that space.
    if (out.size() == before) out += ' ';
    return pairs;
}

}  // namespace tovelka
