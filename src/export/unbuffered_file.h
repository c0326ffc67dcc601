#pragma once

#include "export/file_calls.h"

#include <string>
#include <string_view>

namespace tovelka {

// How a stream (a device, a pipe, an open descriptor) gets its bytes.
enum class TStreamWrites {
    // Every byte as a write call of its own, so at every moment the stream
    // holds exactly the bytes written so far; a device on the other side may
    // rely on that.
    OneBytePerWrite,
    // Each piece as it is given, in as few write calls as the stream takes:
    // for text, where one call per byte costs a hundred times the time.
    WholePieces,
};

// An open device, pipe or file written as a stream: every Write() has gone
// out before it returns, nothing is held here. Signals arriving during a slow
// device write are no failure: the write is repeated; a descriptor set not to
// wait is waited on.
//
// Every failure throws EInOutError and closes the descriptor: a failed write
// stops there (a write that stores nothing is "Disk full"); a failed close is
// reported even when a write error was already on its way out.
class TUnbufferedFile {
public:
    // Takes over fd, which is open for writing.
    TUnbufferedFile(TFileCalls& calls, int fd, TStreamWrites writes = TStreamWrites::OneBytePerWrite)
        : calls_(calls), fd_(fd), writes_(writes) {}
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
    TStreamWrites writes_;
};

}  // namespace tovelka
