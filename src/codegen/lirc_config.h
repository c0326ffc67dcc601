#pragma once

#include "codegen/rc5_timing.h"
#include "codegen/read_code.h"

#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// Codes as a lircd.conf of raw codes, for lircd, irsend and irsimsend.
//
// LIRC stores a raw code as durations that begin and end with a pulse (it
// refuses a code that ends with a space) and sends the remote's `gap` as the
// space after each code. The space after a code's last frame is its lead-out,
// which differs from code to code, so every code gets a remote of its own
// ("tovelka-NAME") whose gap is that lead-out: what LIRC sends is then
// exactly the code's durations. The lead-outs between frames stay in the
// code as ordinary spaces.
//
// Written in pieces so that a batch can stream: LircConfigBegin, then
// LircConfigCode for each code as it is made, then LircConfigEnd.
std::string LircConfigBegin();
// A remote holding one raw code. The name must be a nonempty word without
// spaces and must not begin with "#" (std::invalid_argument otherwise).
// Durations without a frame give a comment line only, as LIRC refuses an
// empty code.
std::string LircConfigCode(std::string_view name, const TDurations& durations);
std::string LircConfigEnd();

// Reads the raw codes of every remote of a lircd.conf, as LIRC sends them:
// a code ending with a pulse is followed by its remote's gap (less the
// code's length under CONST_LENGTH; none without a gap), which then counts
// as the value after the code's last one. Errors in a code's durations name
// the value (from 1) and stay with that code; a file LIRC could not read,
// or a remote of decoded codes (`begin codes`), throws EDecodeError naming
// the line.
std::vector<TReadCode> ReadLircConfig(std::string_view text);

}  // namespace tovelka
