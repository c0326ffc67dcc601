#include "codegen/rc5_frame_scan.h"

#include "codegen/rc5_encoder.h"
#include "codegen/rc5_frame_reader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

std::string Plural(std::size_t count, const char* noun) {
    return std::to_string(count) + ' ' + noun + (count == 1 ? "" : "s");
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

private:
    enum class TState { Between, InFrame, LeadOutNext };

    // The run that begins at index, with every glitch after it merged in.
    TRun NextRun(std::size_t index) {
        TRun run{durations_[index].Microseconds, index, index + 1};
        while (run.Next + 1 < durations_.size() && durations_[run.Next].Microseconds < GlitchLimitMicroseconds) {
            NoteGlitch(run.Next);
            run.Microseconds += durations_[run.Next].Microseconds + durations_[run.Next + 1].Microseconds;
            run.Next += 2;
        }
        return run;
    }

    void OnMark(const TRun& run) {
        if (state_ == TState::Between) {
            if (!afterSilence_) {
                stretchMicroseconds_ += run.Microseconds;
                return;
            }
            BeginAttempt(run);
        } else {
            attemptMicroseconds_ += run.Microseconds;
        }
        const int halfBits = bounds_.HalfBits(run.Microseconds, count_ == 1);
        if (halfBits == 0) return Fail(TScanReason::NotRC5Timing, "not RC5 timing (" + RunText("mark", run) + ")");
        for (int i = 0; i < halfBits; ++i)
            if (!Append(true, run)) return;
        // Bit 0 ends with its mark, or its space half begins the lead-out.
        if (count_ == FrameSymbols - 1 && !Append(false, run)) return;
        if (count_ == FrameSymbols) state_ = TState::LeadOutNext;
    }

    void OnSpace(const TRun& run) {
        const bool silence = run.Microseconds >= SilenceMicroseconds;
        switch (state_) {
            case TState::Between: stretchMicroseconds_ += run.Microseconds; break;
            case TState::LeadOutNext:
                if (silence) {
                    FoundFrame(run.Microseconds);
                    break;
                }
                attemptMicroseconds_ += run.Microseconds;
                Fail(TScanReason::LongerThanAFrame,
                     "longer than a frame (no pause after 14 bits: " + RunText("space", run) + ")");
                break;
            case TState::InFrame: {
                attemptMicroseconds_ += run.Microseconds;
                if (silence) {
                    Fail(TScanReason::TooShortForAFrame,
                         "too short for a frame (" + BitsText() + " before a pause, " + RunText("space", run) + ")");
                    break;
                }
                const int halfBits = bounds_.HalfBits(run.Microseconds, false);
                if (halfBits == 0) {
                    Fail(TScanReason::NotRC5Timing, "not RC5 timing (" + RunText("space", run) + ")");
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
        if (state_ == TState::InFrame)
            Fail(TScanReason::CutOffFrame, "a cut-off frame (" + BitsText() + " before " + std::string(endName_) + ")");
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
            Fail(TScanReason::LongerThanAFrame,
                 "longer than a frame (a mark that goes on past bit 0 at " + PlaceText(run.First) + ")");
            return false;
        }
        const int index = count_++;
        if (mark) symbols_ |= 1u << index;
        if (index % 2 == 1 && (((symbols_ >> (index - 1)) & 1u) != 0) == mark) {
            Fail(TScanReason::NotRC5Timing, "not RC5 timing (two " + std::string(mark ? "marks" : "spaces") +
                                                " in frame bit " + std::to_string(FrameBits - 1 - index / 2) + " at " +
                                                PlaceText(run.First) + ")");
            return false;
        }
        return true;
    }

    // The attempt and what it took go to the stretch being skipped; the
    // first failure of a stretch says why it is skipped.
    void Fail(TScanReason reason, std::string why) {
        if (!stretchOpen_) {
            stretchOpen_ = true;
            stretchStart_ = attemptStart_;
            stretchMicroseconds_ = 0;
            stretchReason_ = reason;
            stretchWhy_ = std::move(why);
        }
        stretchMicroseconds_ += attemptMicroseconds_;
        state_ = TState::Between;
    }

    // leadOut: the space after the frame in microseconds; none at the end.
    void FoundFrame(std::optional<std::uint64_t> leadOut) {
        FlushStretch(attemptStart_);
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
        TScanWarning warning;
        warning.Reason = stretchReason_;
        warning.Place = durations_[stretchStart_].Place;
        warning.Microseconds = stretchMicroseconds_;
        warning.Message = PlaceText(stretchStart_) + ": skipped " + Plural(end - stretchStart_, "duration") + " (" +
                          std::to_string(stretchMicroseconds_) + " us): " + stretchWhy_;
        skips_.emplace_back(stretchStart_, std::move(warning));
    }

    void NoteGlitch(std::size_t index) {
        const bool mark = index % 2 == 0;
        TScanWarning warning;
        warning.Reason = TScanReason::GlitchMerged;
        warning.Place = durations_[index].Place;
        warning.Microseconds = durations_[index].Microseconds;
        warning.Message = PlaceText(index) + ": merged a glitch, a " + RunKind(mark) + " of " +
                          std::to_string(warning.Microseconds) + " us, with the " + RunKind(!mark) + "s on either side";
        glitches_.emplace_back(index, std::move(warning));
    }

    TScanResult TakeResult() {
        TScanResult result;
        result.Rows = std::move(rows_);
        // A stretch begins at a run, a glitch never does: no two share an index.
        std::vector<std::pair<std::size_t, TScanWarning>> warnings;
        warnings.reserve(skips_.size() + glitches_.size());
        std::merge(std::make_move_iterator(skips_.begin()), std::make_move_iterator(skips_.end()),
                   std::make_move_iterator(glitches_.begin()), std::make_move_iterator(glitches_.end()),
                   std::back_inserter(warnings), [](const auto& a, const auto& b) { return a.first < b.first; });
        result.Warnings.reserve(warnings.size());
        for (auto& [index, warning] : warnings) result.Warnings.push_back(std::move(warning));
        return result;
    }

    static const char* RunKind(bool mark) { return mark ? "mark" : "space"; }

    // "value 5": the place of durations_[index].
    std::string PlaceText(std::size_t index) const {
        return std::string(placeName_) + ' ' + std::to_string(durations_[index].Place);
    }

    // "a space of 4445 us at value 17"
    std::string RunText(const char* kind, const TRun& run) const {
        return std::string("a ") + kind + " of " + std::to_string(run.Microseconds) + " us at " + PlaceText(run.First);
    }

    // "8 of 14 bits": the whole bits of the attempt so far.
    std::string BitsText() const { return std::to_string(count_ / 2) + " of 14 bits"; }

    std::span<const TPlacedDuration> durations_;
    std::string_view placeName_;
    std::string_view endName_;
    TRunBounds bounds_;

    TState state_ = TState::Between;
    bool afterSilence_ = true;  // the start of the durations is a silence

    // The frame being tried: half-bit symbols as TRC5FrameReader keeps them.
    std::size_t attemptStart_ = 0;
    std::uint64_t attemptMicroseconds_ = 0;
    std::uint32_t symbols_ = 0;
    int count_ = 0;

    // The stretch being skipped, from stretchStart_ to the next frame.
    bool stretchOpen_ = false;
    std::size_t stretchStart_ = 0;
    std::uint64_t stretchMicroseconds_ = 0;
    TScanReason stretchReason_ = TScanReason::NotRC5Timing;
    std::string stretchWhy_;

    std::vector<TDecodedRow> rows_;
    std::vector<std::pair<std::size_t, TScanWarning>> skips_;
    std::vector<std::pair<std::size_t, TScanWarning>> glitches_;
};

}  // namespace

TScanResult ScanDurations(std::span<const TPlacedDuration> durations, std::string_view placeName,
                          std::string_view endName) {
    if (durations.empty()) throw EDecodeError(placeName, 1, "expected a mark, found " + std::string(endName));
    try {
        // Frames back to back, as our own codes hold them, read strictly:
        // a lead-out shorter than a silence is still a lead-out there.
        return {DecodeDurations(durations, placeName, endName), {}};
    } catch (const EDecodeError&) {
        TScanResult found = TScanner(durations, placeName, endName).Scan();
        if (found.Rows.empty()) throw;
        return found;
    }
}

}  // namespace tovelka
