#include "cli/code_outputs.h"

#include "cli/binary_code_bytes.h"

namespace tovelka::cli {
namespace {

// Bytes gathered before a file gets them: few writes, little memory.
constexpr std::size_t BatchBytes = 64 * 1024;

}  // namespace

TCodeOutputs::TCodeOutputs(const std::optional<std::string>& binaryPath, const std::optional<std::string>& asciiPath,
                           int format, TStreamWrites streamWrites)
    : format_(format) {
    if (binaryPath) binary_.emplace(*binaryPath, streamWrites);
    if (asciiPath) ascii_.emplace(*asciiPath, streamWrites);
}

void TCodeOutputs::Write(std::string_view piece) {
    if (ascii_) {
        if (piece.size() >= BatchBytes) {
            Flush(ascii_, asciiBytes_, 1);
            ascii_->Write(piece);
        } else {
            asciiBytes_ += piece;
            Flush(ascii_, asciiBytes_, BatchBytes);
        }
    }
    if (binary_) {
        // In slices cut at spaces, so a long piece never has all its bytes
        // held at once; a token longer than a slice gives at most two bytes.
        while (!piece.empty()) {
            const std::size_t cut = std::min(piece.find(' ', BatchBytes), piece.size());
            AppendBinaryCodeBytes(binaryBytes_, piece.substr(0, cut), format_);
            piece.remove_prefix(cut);
            Flush(binary_, binaryBytes_, BatchBytes);
        }
    }
}

void TCodeOutputs::Commit() {
    Flush(binary_, binaryBytes_, 1);
    Flush(ascii_, asciiBytes_, 1);
    if (binary_) binary_->Commit();
    if (ascii_) ascii_->Commit();
}

void TCodeOutputs::Flush(std::optional<TCodeFile>& file, std::string& bytes, std::size_t atLeast) {
    if (!file || bytes.size() < atLeast) return;
    file->Write(bytes);
    bytes.clear();
}

}  // namespace tovelka::cli
