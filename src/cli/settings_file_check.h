#pragma once

#include <cstddef>
#include <string>

namespace tovelka::cli {

// Makes sure the path names a regular file of at most maxBytes that can be
// opened for reading. It never waits: the file is opened without blocking,
// so a named pipe or a device in its place is refused rather than read.
// The settings loader would take any of those as "no file" and give the
// initial values; on the command line that is far more likely a mistake.
// Throws EReadError "cannot read '<path>': <reason>".
void CheckSettingsFile(const std::string& path, std::size_t maxBytes);

}  // namespace tovelka::cli
