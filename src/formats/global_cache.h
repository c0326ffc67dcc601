#pragma once

#include "formats/format.h"

namespace tovelka::formats {

// A Global Caché (iTach, GC-100, Flex) sendir command, one code per line:
// "sendir,1:1,1,37010,1,1,33,33,66,..." with every duration in periods of
// the carrier, which at our carrier are the Pronto words. --decode also
// reads other carriers, repeats and the compressed form.
extern const TFormat GlobalCacheFormat;

}  // namespace tovelka::formats
