#pragma once

#include "formats/format.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tovelka::formats {

// A Broadlink infrared packet on one line, in base64: what Home Assistant's
// remote.send_command takes after "b64:" and stores for learned codes. One
// code per line; --decode also reads packets in hexadecimal.
extern const TFormat BroadlinkFormat;

// Whether the line begins a Broadlink packet in hexadecimal: "26 00 ...",
// "2600 ..." or "26000C00...". No Pronto code begins with "26" (its first
// word is 0000) and no code line of the internal layout does (it begins with
// 02), so the shapes of both leave such a line to this format.
bool BeginsBroadlinkHex(std::string_view line);

// A duration in ticks of 269/8192 ms, to the nearest tick.
std::uint32_t BroadlinkTicks(std::uint32_t microseconds);
// A tick count as the packet holds it: one byte below 256, otherwise 00 and
// the count in two bytes, big-endian (and so for 0, which a byte cannot be).
void AppendBroadlinkTicks(std::string& packet, std::uint32_t ticks);

}  // namespace tovelka::formats
