#include "export/code_file_writers.h"

#include "export/code_bytes.h"
#include "export/code_file.h"

namespace tovelka {
namespace {

void WriteCodeFile(std::string_view bytes, const std::string& path) {
    TCodeFile file(path);
    file.Write(bytes);
    file.Commit();
}

}  // namespace

// The bytes are worked out first (that cannot fail), then written in one go.
void WriteBinaryCodeFile(const std::vector<std::string>& lines, int format, const std::string& path) {
    WriteCodeFile(BinaryCodeBytes(lines, format), path);
}

void WriteASCIICodeFile(const std::vector<std::string>& lines, const std::string& path) {
    WriteCodeFile(ASCIICodeBytes(lines), path);
}

}  // namespace tovelka
