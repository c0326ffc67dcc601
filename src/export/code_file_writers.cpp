#include "export/code_file_writers.h"

#include "export/in_out_error.h"

namespace tovelka {

// Placeholder until the writers land.
void WriteBinaryCodeFile(const std::vector<std::string>&, int, const std::string&) { throw EInOutError(1); }
void WriteASCIICodeFile(const std::vector<std::string>&, const std::string&) { throw EInOutError(1); }

EInOutError::EInOutError(int errorCode) : std::runtime_error(InOutErrorMessage(errorCode)), ErrorCode(errorCode) {}
std::string InOutErrorMessage(int errorCode) { return "I/O error " + std::to_string(errorCode); }

}  // namespace tovelka
