#pragma once

#include "export/file_calls.h"

#include <string>
#include <string_view>

namespace tovelka {

// An open device, pipe or file that gets every byte as a write call of its
// own, so at every moment it holds exactly the bytes written so far; a device
// on the other side may rely on that. Signals arriving during a slow device
// write are no failure: the write is repeated.
//
// Every failure throws EInOutError and closes the descriptor: a failed write
// stops there (a write that stores nothing is "Disk full"); a failed close is
// reported even when a write error was already on its way out.
class TUnbufferedFile {
public:
    // Takes over fd, which is open for writing.
    TUnbufferedFile(TFileCalls& calls, int fd) : calls_(calls), fd_(fd) {}
    // Closes without looking at the result.
    ~TUnbufferedFile();

    TUnbufferedFile(const TUnbufferedFile&) = delete;
    TUnbufferedFile& operator=(const TUnbufferedFile&) = delete;

    void Write(std::string_view bytes);
    // Closes and tests the close.
    void Close();

private:
    TFileCalls& calls_;
    int fd_;
};

}  // namespace tovelka
