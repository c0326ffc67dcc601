#pragma once

#include "codegen/code_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

inline constexpr int RowCount = 10;

inline constexpr std::string_view InitialCaption = "Learned code generator RC5 IrDA device on parallel port";
inline constexpr std::string_view ProntoHeaderPrefix = "0000 0070 ";
inline constexpr std::string_view InternalHeader = "02 00 00 00 80 3E 00 00 E8 03 00 00 46 03 00 00";

// The parameters of one row, each number narrowed to its low 16 bits.
struct TCodeRow {
    bool Enabled = false;
    bool Toggle = false;
    std::uint16_t System = 0;
    std::uint16_t Command = 0;
    std::uint16_t Delay = 0;

    friend bool operator==(const TCodeRow&, const TCodeRow&) = default;
};

// One row as the window shows it: two boxes and three texts.
struct TRowTexts {
    bool Enabled = false;
    bool Toggle = false;
    std::string System;
    std::string Command;
    std::string Delay;  // the delay field's edit text, blanks included
};

struct TCodeLine {
    std::string Line;
    int PairTotal = 0;

    friend bool operator==(const TCodeLine&, const TCodeLine&) = default;
};

// The window caption for a layout; no layout leaves the caption unchanged.
std::optional<std::string> CaptionForFormat(int format);

// Converts the texts of the enabled rows, in row order and within a row
// Command, Delay, System, so the first invalid text is the one reported
// (EConvertError). Texts of disabled rows are never looked at.
std::vector<TCodeRow> ConvertRows(std::span<const TRowTexts> rows);

// The header of the layout followed by one space and the row code of every
// enabled row (the space also for a row the encoder rejected).
TCodeLine BuildCodeLine(int format, std::span<const TCodeRow> rows);

}  // namespace tovelka
