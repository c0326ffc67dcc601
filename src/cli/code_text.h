#pragma once

#include "cli/command_line.h"
#include "codegen/code_line.h"
#include "codegen/lirc_config.h"

#include <span>
#include <string>
#include <string_view>

namespace tovelka::cli {

// The text of one or more codes in one output format, a piece at a time:
// Begin(), then Code() for every code in order, then End(). A format that
// is one file for all codes (lirc, flipper) has its header and its end
// there; the others have one code after another.
class TCodeTextWriter {
public:
    // layout: the window's layout index when format is a layout (from a
    // settings file it may be none, -1); repeat puts Pronto frames in the
    // repeat sequence.
    TCodeTextWriter(TOutputFormat format, int layout, bool repeat);

    std::string Begin() const;
    // The code's whole text, ending with a line feed. name names it in the
    // formats that name codes.
    std::string Code(std::string_view name, std::span<const TCodeRow> rows);
    std::string End();

private:
    TOutputFormat format_;
    int layout_;
    bool repeat_;
    TLircConfigWriter lirc_;
};

// The Pronto header with the frames in the repeat sequence:
// "0000 0070 0000 NNNN".
std::string ProntoRepeatHeader(int pairTotal);

}  // namespace tovelka::cli
