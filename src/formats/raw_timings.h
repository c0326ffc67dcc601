#pragma once

#include "formats/format.h"

namespace tovelka::formats {

// Raw signed timings on one line, the convention of IrScrutinizer and
// IrpTransmogrifier: "+892 -892 +1783 ... -24993", marks positive, spaces
// negative, beginning with a mark; one code per line.
extern const TFormat RawTimingsFormat;

}  // namespace tovelka::formats
