/*
 * Reads and writes whole files in binary mode and turns spaced hexadecimal text into bytes,
 * throwing std::runtime_error for a file that cannot be opened, read or written.
 */
#include "support/file_bytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tovelka::test {

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw std::runtime_error("cannot read " + path);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing before the check makes a failed final flush show in the stream state, and not only a
    // failed open.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string HexBytes(const std::string& hex) {
    std::string bytes;
    // Takes two digits every three characters and never looks at the separator: "00 21" has length
    // 5, so i is 0 and then 3. A lone last digit, as in "00 2", is skipped, and a pair that does
    // not start with a hexadecimal digit makes std::stoi throw.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

}  // namespace tovelka::test
