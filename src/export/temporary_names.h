#pragma once

#include <string>
#include <string_view>

namespace tovelka {

// The folder part of a path: "." without one, "/" for a file in the root.
std::string FolderOf(const std::string& path);

// A fresh name for the temporary file that takes the place of the file at
// target: beside it, hidden, "." + the file's name + "." + 8 random lowercase
// hexadecimal digits. A name too long for that is cut, so the temporary name
// still fits the 255 bytes a folder entry may have.
std::string RandomTemporaryPath(const std::string& target);

// Whether a folder entry is one of those temporary names for the file named
// fileName (its name without a folder part).
bool IsTemporaryNameOf(std::string_view entry, std::string_view fileName);

// Removes the temporary files that saves of target killed before they ended
// left beside it: regular files with such a name, nothing else. Failures are
// ignored; the worst they do is leave a leftover for the next time.
void RemoveLeftoverTemporaries(const std::string& target);

}  // namespace tovelka
