/*
 * Gives fuzz targets a folder of their own and file helpers: FuzzTempDir creates it on first call
 * under TMPDIR or /tmp and registers its removal at exit, EmptyFuzzTempDir clears it between runs,
 * and ReadWholeFile reads a file back byte for byte.
 */
#include "fuzz_temp_dir.h"

#include "fuzz_check.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tovelka::fuzz {
namespace {

std::string CreateTempDir() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp fills in the XXXXXX in place, so pattern becomes the created path; an empty TMPDIR
    // falls back to /tmp.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/tovelka-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "cannot create a folder from %s", pattern.c_str());
    return pattern;
}

void RemoveTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FuzzTempDir(), ignored);
}

}  // namespace

const std::string& FuzzTempDir() {
    // Never destroyed, so that the exit handler still finds it.
    static const std::string* const dir = [] {
        auto* created = new std::string(CreateTempDir());
        // Registered once, after the folder exists, so RemoveTempDir's call to FuzzTempDir returns
        // this string.
        std::atexit(RemoveTempDir);
        return created;
    }();
    return *dir;
}

void EmptyFuzzTempDir() {
    for (const auto& entry : std::filesystem::directory_iterator(FuzzTempDir()))
        std::filesystem::remove_all(entry.path());
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    FUZZ_CHECK(file.good(), "cannot open %s", path.c_str());
    // Binary mode keeps CR bytes, so comparisons see the file exactly.
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace tovelka::fuzz
