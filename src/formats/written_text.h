#pragma once

#include "codegen/rc5_timing.h"
#include "formats/format.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tovelka::formats {

// A writer's text gathered into pieces of some kilobytes, so a code of any
// length goes out in a few writes and is never held whole. Callers append
// whole tokens and call Flush between them.
class TPieceWriter {
public:
    explicit TPieceWriter(TTextSink& out) : out_(out) {}
    ~TPieceWriter() = default;
    TPieceWriter(const TPieceWriter&) = delete;
    TPieceWriter& operator=(const TPieceWriter&) = delete;

    std::string& Text() { return piece_; }
    TPieceWriter& operator<<(std::string_view text) {
        piece_ += text;
        return *this;
    }
    TPieceWriter& operator<<(char c) {
        piece_ += c;
        return *this;
    }
    // Passes the piece on once it is big enough.
    void Flush();
    // Passes on whatever is held; the writer's last call.
    void Finish();

private:
    TTextSink& out_;
    std::string piece_;
};

// Every duration of the code (enabled rows, in order; a rejected row gives
// none), as the timing formats write them, each with its index from 0.
void ForEachDuration(const TRowSequence& rows, const std::function<void(std::uint32_t, std::size_t)>& visit);

// How many durations the code has.
std::size_t DurationCount(const TRowSequence& rows);

// A sink that keeps the whole text, for short texts and tests.
class TTextCollector : public TTextSink {
public:
    void Write(std::string_view text) override { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

}  // namespace tovelka::formats
