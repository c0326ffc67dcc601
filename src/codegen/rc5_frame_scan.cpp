#include "codegen/rc5_frame_scan.h"

#include "codegen/rc5_encoder.h"
#include "codegen/rc5_frame_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace tovelka {
namespace {

constexpr int FrameBits = 14;
constexpr int FrameSymbols = 2 * FrameBits;

// The whole microseconds that read as 1 or 2 half-bits, worked out once
// from HalfBitsOfMicroseconds' ranges, so that the scan compares integers.
struct TRunBounds {
    std::uint64_t OneShortest, OneLongest, TwoShortest, TwoLongest;

    static TRunBounds Accepted() {
        const TRunRange one = AcceptedMicroseconds(1);
        const TRunRange two = AcceptedMicroseconds(2);
        const auto up = [](double value) { return static_cast<std::uint64_t>(std::ceil(value)); };
        const auto down = [](double value) { return static_cast<std::uint64_t>(std::floor(value)); };
        return {up(one.Shortest), down(one.Longest), up(two.Shortest), down(two.Longest)};
    }

    int HalfBits(std::uint64_t microseconds, bool firstMark) const {
        const std::uint64_t shortestOne =
            firstMark ? std::min<std::uint64_t>(OneShortest, ShortestFirstMarkMicroseconds) : OneShortest;
        if (microseconds >= shortestOne && microseconds <= OneLongest) return 1;
        if (microseconds >= TwoShortest && microseconds <= TwoLongest) return 2;
        return 0;
    }
};

// A mark or space after glitches are merged into it: durations [First, Next).
struct TRun {
    std::uint64_t Microseconds = 0;
    std::size_t First = 0;
    std::size_t Next = 0;
};

// Why an attempt at a frame failed, kept as numbers: only the first failure
// of a skipped stretch becomes text.
struct TFailure {
    enum TKind { Run, TwoHalves, Pause, End, NoPause, PastBitZero };
    TKind Kind = Run;
    bool Mark = false;               // the run that failed: a mark or a space
    std::uint64_t Microseconds = 0;  // ... its length
    std::size_t Index = 0;           // ... where it begins
    int Symbols = 0;                 // half-bits of the frame read before it

    TScanReason Reason() const {
        switch (Kind) {
            case Run:
            case TwoHalves: return TScanReason::NotRC5Timing;
            case Pause: return TScanReason::TooShortForAFrame;
            case End: return TScanReason::CutOffFrame;
            case NoPause:
            case PastBitZero: return TScanReason::LongerThanAFrame;
        }
        return TScanReason::NotRC5Timing;
    }
};

// A message put together with few allocations: warnings may come by the
// hundred thousand.
class TMessage {
public:
    TMessage() { text_.reserve(112); }
    TMessage& operator<<(std::string_view text) {
        text_ += text;
        return *this;
    }
    TMessage& operator<<(std::uint64_t number) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        text_.append(digits, end);
        return *this;
    }
    std::string Take() { return std::move(text_); }

private:
    std::string text_;
};

const char* RunKind(bool mark) {
    return mark ? "mark" : "space";
}

// One pass over the durations: runs are built as they come, glitches
// merged into them; a frame is tried at every mark after a silence, and an
// attempt never reaches past the next silence, so each duration is looked
// at once.
class TScanner {
public:
    TScanner(std::span<const TPlacedDuration> durations, std::string_view placeName, std::string_view endName)
        : durations_(durations), placeName_(placeName), endName_(endName), bounds_(TRunBounds::Accepted()) {}

    TScanResult Scan() {
        for (std::size_t index = 0; index < durations_.size();) {
            const bool mark = index % 2 == 0;  // a merge takes two durations, so runs keep their parity
            const TRun run = NextRun(index);
            index = run.Next;
            if (mark)
                OnMark(run);
            else
                OnSpace(run);
        }
        OnEnd();
        return TakeResult();
    }

    // Whether a strict reading might take the durations whole though the
    // scan did not: frames back to back have lead-outs shorter than a
    // silence, which the scan sees as 14 bits going on or as a glitch of a
    // space.
    bool MayReadStrictly() const { return mayReadStrictly_; }

private:
    enum class TState { Between, InFrame, LeadOutNext };

    // The run that begins at index, with every glitch after it merged in.
    TRun NextRun(std::size_t index) {
        TRun run{durations_[index].Microseconds, index, index + 1};
        while (run.Next + 1 < durations_.size() && durations_[run.Next].Microseconds < GlitchLimitMicroseconds) {
            NoteGlitch(run.Next);
            // Each added on its own: two durations may overflow 32 bits.
            run.Microseconds += durations_[run.Next].Microseconds;
            run.Microseconds += durations_[run.Next + 1].Microseconds;
            run.Next += 2;
        }
        return run;
    }

    void OnMark(const TRun& run) {
        if (state_ == TState::Between) {
            if (!afterSilence_) return Skip(run);
            BeginAttempt(run);
        } else {
            attemptMicroseconds_ += run.Microseconds;
        }
        const int halfBits = bounds_.HalfBits(run.Microseconds, count_ == 1);
        if (halfBits == 0) return Fail(TFailure::Run, true, run);
        for (int i = 0; i < halfBits; ++i)
            if (!Append(true, run)) return;
        // Bit 0 ends with its mark, or its space half begins the lead-out.
        if (count_ == FrameSymbols - 1 && !Append(false, run)) return;
        if (count_ == FrameSymbols) state_ = TState::LeadOutNext;
    }

    void OnSpace(const TRun& run) {
        const bool silence = run.Microseconds >= SilenceMicroseconds;
        switch (state_) {
            case TState::Between: Skip(run); break;
            case TState::LeadOutNext:
                // A last space ends the durations like the end of a capture.
                if (silence || run.Next == durations_.size()) {
                    FoundFrame(run.Microseconds);
                    break;
                }
                attemptMicroseconds_ += run.Microseconds;
                Fail(TFailure::NoPause, false, run);
                break;
            case TState::InFrame: {
                attemptMicroseconds_ += run.Microseconds;
                if (silence) {
                    Fail(TFailure::Pause, false, run);
                    break;
                }
                const int halfBits = bounds_.HalfBits(run.Microseconds, false);
                if (halfBits == 0) {
                    Fail(TFailure::Run, false, run);
                    break;
                }
                for (int i = 0; i < halfBits; ++i)
                    if (!Append(false, run)) break;
                break;
            }
        }
        afterSilence_ = silence;
    }

    void OnEnd() {
        if (state_ == TState::LeadOutNext) FoundFrame(std::nullopt);
        if (state_ == TState::InFrame) Fail(TFailure::End, false, TRun{0, durations_.size(), durations_.size()});
        MovePendingGlitches();
        FlushStretch(durations_.size());
    }

    void BeginAttempt(const TRun& run) {
        state_ = TState::InFrame;
        attemptStart_ = run.First;
        attemptMicroseconds_ = run.Microseconds;
        symbols_ = 0;
        count_ = 1;  // symbol 0, the space that opens the start bit, is the silence before
    }

    // Adds one half-bit symbol; false when it breaks the frame, which then
    // fails.
    bool Append(bool mark, const TRun& run) {
        if (count_ == FrameSymbols) {
            Fail(TFailure::PastBitZero, mark, run);
            return false;
        }
        const int index = count_++;
        if (mark) symbols_ |= 1u << index;
        if (index % 2 == 1 && (((symbols_ >> (index - 1)) & 1u) != 0) == mark) {
            Fail(TFailure::TwoHalves, mark, run);
            return false;
        }
        return true;
    }

    // A run between frames: the stretch it belongs to is open, as only a
    // failed attempt leaves the scan between frames without a silence.
    void Skip(const TRun& run) {
        stretchMicroseconds_ += run.Microseconds;
        MovePendingGlitches();
    }

    // The attempt and what it took go to the stretch being skipped; the
    // first failure of a stretch says why it is skipped.
    void Fail(TFailure::TKind kind, bool mark, const TRun& run) {
        if (kind == TFailure::NoPause || kind == TFailure::PastBitZero) mayReadStrictly_ = true;
        if (!stretchOpen_) {
            stretchOpen_ = true;
            stretchStart_ = attemptStart_;
            stretchMicroseconds_ = 0;
            why_ = TFailure{kind, mark, run.Microseconds, run.First, count_};
            // Its warning takes its place now, before the glitches in it;
            // FlushStretch fills it in.
            stretchWarning_ = warnings_.size();
            warnings_.emplace_back();
        }
        stretchMicroseconds_ += attemptMicroseconds_;
        MovePendingGlitches();
        state_ = TState::Between;
    }

    // leadOut: the space after the frame in microseconds; none at the end.
    void FoundFrame(std::optional<std::uint64_t> leadOut) {
        FlushStretch(attemptStart_);
        MovePendingGlitches();
        TDecodedRow row = RowOfRC5Symbols(symbols_);
        if (leadOut) {
            const unsigned word = LeadOutWordOfMicroseconds(static_cast<double>(*leadOut));
            row.Delay = DelayOfProntoLeadOut(word);
            row.Saturated = word == static_cast<unsigned>(SaturatedLeadOut);
        }
        row.Token = durations_[attemptStart_].Place;
        rows_.push_back(row);
        state_ = TState::Between;
    }

    void FlushStretch(std::size_t end) {
        if (!stretchOpen_) return;
        stretchOpen_ = false;
        const std::size_t count = end - stretchStart_;
        TMessage message;
        message << placeName_ << " " << durations_[stretchStart_].Place << ": skipped " << count
                << (count == 1 ? " duration (" : " durations (") << stretchMicroseconds_ << " us): ";
        const std::uint64_t bits = static_cast<std::uint64_t>(why_.Symbols / 2);
        switch (why_.Kind) {
            case TFailure::Run:
                message << "not RC5 timing (";
                AddRunText(message, why_);
                break;
            case TFailure::TwoHalves:
                message << "not RC5 timing (two " << RunKind(why_.Mark) << "s in frame bit "
                        << static_cast<std::uint64_t>(FrameBits - 1 - (why_.Symbols - 1) / 2) << " at " << placeName_
                        << " " << durations_[why_.Index].Place;
                break;
            case TFailure::Pause:
                message << "too short for a frame (" << bits << " of 14 bits before a pause, ";
                AddRunText(message, why_);
                break;
            case TFailure::End: message << "a cut-off frame (" << bits << " of 14 bits before " << endName_; break;
            case TFailure::NoPause:
                message << "longer than a frame (no pause after 14 bits: ";
                AddRunText(message, why_);
                break;
            case TFailure::PastBitZero:
                message << "longer than a frame (a mark that goes on past bit 0 at " << placeName_ << " "
                        << durations_[why_.Index].Place;
                break;
        }
        message << ")";
        warnings_[stretchWarning_] =
            TScanWarning{why_.Reason(), durations_[stretchStart_].Place, stretchMicroseconds_, message.Take()};
    }

    // "a space of 4445 us at value 17"
    void AddRunText(TMessage& message, const TFailure& failure) const {
        message << "a " << RunKind(failure.Mark) << " of " << failure.Microseconds << " us at " << placeName_ << " "
                << durations_[failure.Index].Place;
    }

    void NoteGlitch(std::size_t index) {
        const bool mark = index % 2 == 0;
        // The strict reading takes a space this short as a lead-out, but
        // never a mark this short.
        if (!mark) mayReadStrictly_ = true;
        const TPlacedDuration& glitch = durations_[index];
        TMessage message;
        message << placeName_ << " " << glitch.Place << ": merged a glitch, a " << RunKind(mark) << " of "
                << glitch.Microseconds << " us, with the " << RunKind(!mark) << "s on either side";
        pendingGlitches_.push_back({TScanReason::GlitchMerged, glitch.Place, glitch.Microseconds, message.Take()});
    }

    // Glitches merged into the runs of an attempt wait until it is known
    // whether a frame or a skipped stretch comes first.
    void MovePendingGlitches() {
        for (TScanWarning& glitch : pendingGlitches_) warnings_.push_back(std::move(glitch));
        pendingGlitches_.clear();
    }

    TScanResult TakeResult() { return {std::move(rows_), std::move(warnings_)}; }

    std::span<const TPlacedDuration> durations_;
    std::string_view placeName_;
    std::string_view endName_;
    TRunBounds bounds_;

    TState state_ = TState::Between;
    bool afterSilence_ = true;  // the start of the durations is a silence
    bool mayReadStrictly_ = false;

    // The frame being tried: half-bit symbols as TRC5FrameReader keeps them.
    std::size_t attemptStart_ = 0;
    std::uint64_t attemptMicroseconds_ = 0;
    std::uint32_t symbols_ = 0;
    int count_ = 0;

    // The stretch being skipped, from stretchStart_ to the next frame.
    bool stretchOpen_ = false;
    std::size_t stretchStart_ = 0;
    std::uint64_t stretchMicroseconds_ = 0;
    TFailure why_;
    std::size_t stretchWarning_ = 0;  // its place in warnings_

    std::vector<TDecodedRow> rows_;
    std::vector<TScanWarning> warnings_;  // in the order of their places
    std::vector<TScanWarning> pendingGlitches_;
};

// ScanDurations without the throw: where no frame is found, the strict
// reading's error is left in noFrame, when wantError.
TScanResult ScanPart(std::span<const TPlacedDuration> durations, std::string_view placeName,
                     std::string_view endName, std::optional<EDecodeError>& noFrame, bool wantError = true) {
    TScanner scanner(durations, placeName, endName);
    TScanResult found = scanner.Scan();
    // Where the scan found every frame a strict reading would, it found the
    // same rows; only where it may have missed some is the strict reading
    // asked, and it wins when it takes the durations whole.
    if (!found.Rows.empty() && !scanner.MayReadStrictly()) return found;
    // A strict reading fails at once on a first mark of no half-bit; where
    // its error is not wanted, it is not made (a capture of much junk would
    // otherwise throw once for every stretch).
    if (!wantError && HalfBitsOfMicroseconds(durations.front().Microseconds) == 0) return found;
    try {
        return {DecodeDurations(durations, placeName, endName), {}};
    } catch (const EDecodeError& error) {
        if (found.Rows.empty()) noFrame = error;  // names the first place that failed
        return found;
    }
}

}  // namespace

TScanResult ScanDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                          std::string_view endName) {
    if (durations.empty()) throw EDecodeError(placeName, 1, "expected a mark, found " + std::string(endName));
    std::optional<EDecodeError> noFrame;
    TScanResult found = ScanPart(durations, placeName, endName, noFrame);
    if (noFrame) throw *noFrame;
    return found;
}

TCaptureScanner::TCaptureScanner(std::string_view placeName, bool strict)
    : placeName_(placeName), strict_(strict), strictDecoder_(placeName) {}

void TCaptureScanner::Add(const TPlacedDuration& duration) {
    const bool space = count_++ % 2 == 1;
    if (strict_) {
        strictDecoder_.Add(duration);
        return;
    }
    piece_.push_back(duration);
    // A piece ends after a silence; the next piece begins with a mark.
    if (space && duration.Microseconds >= SilenceMicroseconds) ScanPiece("the end of the durations");
    else if (space && piece_.size() >= MaxPieceDurations) ReadLongPiece();
}

// A piece this long without a silence is frames back to back (a code of
// ours without delays) or no frames at all. Its whole frames are read
// strictly and the rest begins the next piece; a piece that does not read
// strictly is scanned as it stands.
void TCaptureScanner::ReadLongPiece() {
    TDurationDecoder decoder(placeName_);
    std::vector<TDecodedRow> rows;
    std::size_t readUpTo = 0;
    try {
        for (std::size_t i = 0; i < piece_.size(); ++i) {
            decoder.Add(piece_[i]);
            std::vector<TDecodedRow> finished = decoder.TakeRows();
            if (finished.empty()) continue;
            rows.insert(rows.end(), finished.begin(), finished.end());
            readUpTo = i + 1;
        }
    } catch (const EDecodeError&) {
        ScanPiece("the end of the durations");
        return;
    }
    foundAny_ = foundAny_ || !rows.empty();
    found_.Rows.insert(found_.Rows.end(), rows.begin(), rows.end());
    piece_.erase(piece_.begin(), piece_.begin() + static_cast<std::ptrdiff_t>(readUpTo));
}

void TCaptureScanner::Finish(std::size_t end, std::string_view endName) {
    if (strict_) {
        strictDecoder_.Finish(end, endName);
        return;
    }
    // No durations at all are no frames, and no error, as DecodeDurations
    // reads them.
    (void)end;
    if (!piece_.empty()) ScanPiece(endName);
    if (!foundAny_ && firstError_) throw *firstError_;
}

void TCaptureScanner::ScanPiece(std::string_view endName) {
    std::optional<EDecodeError> noFrame;
    TScanResult part = ScanPart(piece_, placeName_, endName, noFrame, !firstError_);
    piece_.clear();
    if (noFrame && !firstError_) firstError_ = noFrame;
    foundAny_ = foundAny_ || !part.Rows.empty();
    found_.Rows.insert(found_.Rows.end(), part.Rows.begin(), part.Rows.end());
    found_.Warnings.insert(found_.Warnings.end(), part.Warnings.begin(), part.Warnings.end());
}

TScanResult TCaptureScanner::Take() {
    if (strict_) return {strictDecoder_.TakeRows(), {}};
    return std::exchange(found_, {});
}

}  // namespace tovelka
