/*
 * Gives each test its own folder under the system temporary directory, made with mkdtemp and
 * removed with everything in it when the object is destroyed. Copying is deleted and no move is
 * declared, so one object removes its folder. Free helpers read and write whole files as raw bytes
 * and turn spaced hexadecimal text into bytes.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace tovelka::test_files {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp replaces the trailing six X in place, so the pattern has to be a writable
        // string; data() is writable since C++17.
        std::string pattern = (std::filesystem::temp_directory_path() / "tovelka-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload keeps the destructor from throwing; a folder that cannot be
        // removed is simply left.
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// "00 21 03 9D" -> the four bytes.
inline std::string Bytes(const std::string& hex) {
    std::string bytes;
    // Steps by three, so each byte is two digits and one separator: "00 21 03 9D" has size 11 and
    // reads at 0, 3, 6 and 9. A lone last digit is skipped by i + 1 < size, and stoi throws on
    // text that is not hexadecimal.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace tovelka::test_files
