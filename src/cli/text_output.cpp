#include "cli/text_output.h"

#include "export/in_out_error.h"
#include "text/display_message.h"

#include <ostream>

namespace tovelka::cli {

TTextOutput::TTextOutput(const std::optional<std::string>& path, std::ostream& out) : out_(out) {
    if (!path || *path == "-") return;
    path_ = *path;
    Guarded([&] { file_.emplace(std::nullopt, path_, -1, TStreamWrites::WholePieces); });
}

void TTextOutput::Write(std::string_view text) {
    if (file_)
        Guarded([&] { file_->Write(text); });
    else
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TTextOutput::Commit() {
    if (file_) Guarded([&] { file_->Commit(); });
}

// On the command line the message names the file and says why; the classic
// message, which the window shows alone, follows in brackets.
template <class TStep>
void TTextOutput::Guarded(TStep&& step) {
    try {
        step();
    } catch (const EInOutError& error) {
        std::string message = "cannot write '" + path_ + "': ";
        if (!error.Reason.empty()) message += error.Reason + " (";
        message += MessageForDisplay(error.what());
        if (!error.Reason.empty()) message += ")";
        EInOutError named(error.ErrorCode, message);
        named.Reason = error.Reason;
        throw named;
    }
}

}  // namespace tovelka::cli
