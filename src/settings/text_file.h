#pragma once

#include "export/file_calls.h"

#include <optional>
#include <string>
#include <string_view>

namespace tovelka {

// The whole content of a file: an empty text when there is no file at the
// path, nothing when something is there that cannot be read as a file (no
// access, a folder, a device).
std::optional<std::string> ReadTextFileIfPresent(const std::string& path);

// Gives the file at the path exactly this content, creating it when missing,
// through TFileReplacement: the content takes the file's place in one step
// with the old file's owner and mode, so a failure leaves the old file
// whole. Where the folder refuses a new file by permission but the file
// itself is writable, the file is rewritten in place, crash-safely as far as
// that goes (RewriteInPlace). An existing file that cannot be opened for
// writing, or that is no regular file, is never replaced. A symbolic link
// stays a link: the file it points to is replaced, or created when missing.
// False when it fails; the file is then as it was.
bool ReplaceTextFile(const std::string& path, std::string_view content, TFileCalls& calls);
bool ReplaceTextFile(const std::string& path, std::string_view content);

}  // namespace tovelka
