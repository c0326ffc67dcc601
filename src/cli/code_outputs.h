#pragma once

#include "export/code_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace tovelka::cli {

// The --binary and --ascii files of one call, written while the code is
// still being produced. Both are opened by the constructor. A regular file
// keeps its old content until Commit(), and for good when the object goes
// without a Commit() (after an error); a device or a pipe gets the bytes as
// they come (see TCodeFile): one byte per write as the window's files, or
// whole buffers where streamWrites says so. What it holds at once stays
// within a few buffers, however long the code.
//
// Every failure throws EInOutError.
class TCodeOutputs {
public:
    TCodeOutputs(const std::optional<std::string>& binaryPath, const std::optional<std::string>& asciiPath, int format,
                 TStreamWrites streamWrites = TStreamWrites::OneBytePerWrite);

    // Adds a piece of a code line. A piece must not cut a token in two: it
    // ends at a space, at the end of a line, or just before a space.
    void Write(std::string_view piece);

    // Makes what was written the files' content.
    void Commit();

private:
    void Flush(std::optional<TCodeFile>& file, std::string& bytes, std::size_t atLeast);

    int format_;
    std::optional<TCodeFile> binary_;
    std::optional<TCodeFile> ascii_;
    std::string binaryBytes_;
    std::string asciiBytes_;
};

}  // namespace tovelka::cli
