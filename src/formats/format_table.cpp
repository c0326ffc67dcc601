/*
 * Keeps the fixed list of formats and answers questions about it: every format in order, one by
 * its --format name (a linear search, nullptr when none matches), the first as the default, and
 * all the names joined for a message.
 */
#include "formats/format_table.h"

#include "formats/broadlink.h"
#include "formats/arduino.h"
#include "formats/code_lines.h"
#include "formats/esphome.h"
#include "formats/flipper_ir.h"
#include "formats/global_cache.h"
#include "formats/lircd_conf.h"
#include "formats/mode2.h"
#include "formats/raw_timings.h"

#include <array>
#include <string>

namespace tovelka::formats {
namespace {

const std::array<const TFormat*, 10> Table = {
    &ProntoFormat,    &InternalFormat,  &RawTimingsFormat,  &Mode2Format,   &LircdConfFormat,
    &FlipperIrFormat, &BroadlinkFormat, &GlobalCacheFormat, &EsphomeFormat, &ArduinoFormat,
};

}  // namespace

std::span<const TFormat* const> Formats() {
    return Table;
}

const TFormat* FindFormat(std::string_view name) {
    for (const TFormat* format : Table)
        if (format->Name == name) return format;
    return nullptr;
}

const TFormat& DefaultFormat() {
    return *Table.front();
}

std::string FormatNameList() {
    std::string list;
    for (std::size_t i = 0; i < Table.size(); ++i) {
        // Each name after the first gets a separator, with " or " before the last one, so three
        // names a, b and c give "a, b or c".
        if (i > 0) list += i + 1 == Table.size() ? " or " : ", ";
        list += Table[i]->Name;
    }
    return list;
}

}  // namespace tovelka::formats
