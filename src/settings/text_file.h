#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovelka {

// The whole content of a file: an empty text when there is no file at the
// path, nothing when something is there that cannot be read as a file (no
// access, a folder, a device).
std::optional<std::string> ReadTextFileIfPresent(const std::string& path);

// Gives the file at the path exactly this content, creating it when missing.
// The content goes into a temporary file in the same folder, which then
// takes the file's place in one step with the old file's permissions, so a
// failure leaves the old file whole. Where the folder takes no new file but
// the file itself is writable, the file is rewritten in place. An existing
// file that cannot be opened for writing is never replaced. A symbolic link
// stays a link: the file it points to is replaced. False when it fails.
bool ReplaceTextFile(const std::string& path, std::string_view content);

}  // namespace tovelka
