#pragma once

// A fresh, empty folder for one test under the system's temporary folder,
// removed with everything in it when the object goes. Creating it throws
// std::runtime_error when the folder cannot be made; removing it never
// throws (what cannot be removed is left behind).

#include <filesystem>
#include <string>

namespace tovelka::test {

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of name inside the folder; nothing is created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tovelka::test
