/*
 * Makes the folder with mkdtemp under the system's temporary folder and removes the whole tree
 * when the object goes.
 */
#include "support/temp_folder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace tovelka::test {

TTempFolder::TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovelka-test-XXXXXX").string();
    // mkdtemp writes its random suffix into the string's own buffer, so path_ gets the name that
    // was actually made.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = pattern;
}

TTempFolder::~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace tovelka::test
