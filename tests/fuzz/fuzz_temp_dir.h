#pragma once

#include <string>

namespace tovelka::fuzz {

// A folder of this process's own, created on first use and removed with
// everything in it when the process exits, so a target that writes files
// writes only there.
const std::string& FuzzTempDir();

// Removes everything in FuzzTempDir(), so no run sees files of the one before.
void EmptyFuzzTempDir();

// The whole content of a file; aborts when it cannot be read.
std::string ReadWholeFile(const std::string& path);

}  // namespace tovelka::fuzz
