#pragma once

#include "codegen/rc5_timing.h"
#include "codegen/read_code.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovelka {

// Codes as a lircd.conf of raw codes, for lircd, irsend and irsimsend.
//
// LIRC stores a raw code as durations that begin and end with a pulse (it
// refuses a code that ends with a space) and sends the remote's `gap` as the
// space after each code. The space after a code's last frame is its lead-out,
// so the codes go into a remote named "tovelka" whose gap is that lead-out;
// what LIRC sends is then exactly the code's durations. A code whose last
// lead-out differs from the code before it starts a remote of its own
// ("tovelka-2", "tovelka-3", ...), so the file keeps the codes in order. The
// lead-outs between frames stay in the code as ordinary spaces.
//
// Written in pieces so that a batch can stream: Begin, then Code for each
// code as it is made, then End.
class TLircConfigWriter {
public:
    std::string Begin() const;
    // A code; the name must be a nonempty word without spaces that does not
    // begin with "#" (std::invalid_argument otherwise). Durations without a
    // frame give a comment line only, as LIRC refuses an empty code.
    std::string Code(std::string_view name, const TDurations& durations);
    std::string End();

private:
    std::string CloseRemote();

    bool remoteOpen_ = false;
    std::uint32_t gap_ = 0;  // of the open remote
    int remotes_ = 0;
};

// Reads the raw codes of every remote of a lircd.conf, as LIRC sends them:
// a code ending with a pulse is followed by its remote's gap (less the
// code's length under CONST_LENGTH; none without a gap), which then counts
// as the value after the code's last one. Errors in a code's durations name
// the value (from 1) and stay with that code; a file LIRC could not read,
// or a remote of decoded codes (`begin codes`), throws EDecodeError naming
// the line.
std::vector<TReadCode> ReadLircConfig(std::string_view text);

}  // namespace tovelka
