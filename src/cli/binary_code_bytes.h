#pragma once

#include <string>
#include <string_view>

namespace tovelka::cli {

// Appends what BinaryCodeBytes({std::string(text)}, format) gives: the bytes
// of the text's tokens (split on spaces) in the binary code file's layout.
// Unlike it, no token is copied, so a line of any length costs nothing but
// its bytes. Never fails.
void AppendBinaryCodeBytes(std::string& out, std::string_view text, int format);

}  // namespace tovelka::cli
