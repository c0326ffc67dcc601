#include "export/code_file_writers.h"

#include "export/code_bytes.h"
#include "export/unbuffered_file.h"

namespace tovelka {

// The bytes are worked out first (that cannot fail), then written one by one.
void WriteBinaryCodeFile(const std::vector<std::string>& lines, int format, const std::string& path) {
    WriteFileByteByByte(BinaryCodeBytes(lines, format), path);
}

void WriteASCIICodeFile(const std::vector<std::string>& lines, const std::string& path) {
    WriteFileByteByByte(ASCIICodeBytes(lines), path);
}

}  // namespace tovelka
