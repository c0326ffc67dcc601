#include "cli/decode_command.h"

#include "cli/tovelka_gen.h"

#include <ostream>

namespace tovelka::cli {

int RunDecode(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "tovelka-gen: --decode is not available yet\n";
    return ExitUsageError;
}

}  // namespace tovelka::cli
