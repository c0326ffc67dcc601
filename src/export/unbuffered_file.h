#pragma once

#include "export/file_calls.h"

#include <string>
#include <string_view>

namespace tovelka {

// Creates the file at path (an existing one is emptied) and writes the bytes
// one write call each, so at every moment the file holds exactly the bytes
// written so far, also when the path is a device. The file is closed on
// every way out and the close is tested too.
//
// Throws EInOutError: a failed creation leaves everything as it was; a
// failed write stops there and leaves the file, closed, with the bytes
// before it (a write that stores nothing is "Disk full"); a failed close is
// reported even when a write error was already on its way out.
void WriteFileByteByByte(std::string_view bytes, const std::string& path, TFileCalls& calls = PosixFileCalls());

}  // namespace tovelka
