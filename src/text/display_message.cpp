#include "text/display_message.h"

namespace tovelka {

std::string MessageForDisplay(const std::string& message) {
    // A copy appended in place: GCC 12 warns falsely (-Wrestrict) about message + ".".
    std::string shown = message;
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) shown += '.';
    return shown;
}

}  // namespace tovelka
