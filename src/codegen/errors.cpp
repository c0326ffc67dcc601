#include "codegen/errors.h"

namespace tovelka {

std::string MessageForDisplay(const std::string& message) {
    std::string shown = message;
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) shown += '.';
    return shown;
}

}  // namespace tovelka
