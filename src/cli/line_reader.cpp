/*
 * Splits a text source into lines while holding one 64 KiB buffer: Next refills it from the source
 * when it is used up, copies the bytes before the next CR or LF into the caller's string, and lets
 * a line that crosses a refill grow over several reads.
 */
#include "cli/line_reader.h"

#include "cli/read_error.h"

#include <algorithm>

namespace tovelka::cli {
namespace {

constexpr std::size_t ReadBufferBytes = 64 * 1024;

}  // namespace

std::string SizeText(std::size_t bytes) {
    constexpr std::size_t MiB = 1024 * 1024;
    // A whole number of mebibytes prints as such: 67108864 gives "64 MiB", while 1000 gives "1000
    // bytes" and 0 gives "0 bytes".
    if (bytes >= MiB && bytes % MiB == 0) return std::to_string(bytes / MiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

TLineReader::TLineReader(TTextSource& source, std::size_t maxLineBytes)
    : source_(source), maxLineBytes_(maxLineBytes), buffer_(ReadBufferBytes) {}

bool TLineReader::Next(std::string& line) {
    line.clear();
    for (;;) {
        if (position_ == end_) {
            if (!ended_) {
                end_ = source_.Read(buffer_.data(), buffer_.size());
                position_ = 0;
                ended_ = end_ == 0;
            }
            if (ended_) break;
        }
        // A CR ended the last line, and a LF right after it belongs to the same break, even when
        // that LF only arrives with the next read.
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (buffer_[position_] == '\n') {
                ++position_;
                continue;
            }
        }

        const char* const start = buffer_.data() + position_;
        const char* const stop = buffer_.data() + end_;
        const char* const lineEnd = std::find_if(start, stop, [](char c) { return c == '\n' || c == '\r'; });
        const auto count = static_cast<std::size_t>(lineEnd - start);
        // line.size() never exceeds the limit, so the subtraction cannot wrap.
        if (count > maxLineBytes_ - line.size())
            throw EReadError("cannot read " + source_.Name() + ": line " + std::to_string(number_ + 1) +
                             " is longer than " + SizeText(maxLineBytes_));
        line.append(start, count);
        position_ += count;
        if (lineEnd == stop) continue;

        afterCarriageReturn_ = *lineEnd == '\r';
        ++position_;
        ++number_;
        return true;
    }
    // The text ended: what is left is a last line without a line end.
    if (line.empty()) return false;
    ++number_;
    return true;
}

}  // namespace tovelka::cli
