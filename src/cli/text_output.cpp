#include "cli/text_output.h"

#include <ostream>

namespace tovelka::cli {
namespace {

constexpr std::size_t FlushBytes = 64 * 1024;

}  // namespace

TTextOutput::TTextOutput(const std::optional<std::string>& path, std::ostream& out) : out_(out) {
    if (path) file_.emplace(*path);
}

void TTextOutput::Write(std::string_view text) {
    if (!file_) {
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        return;
    }
    pending_ += text;
    if (pending_.size() >= FlushBytes) {
        file_->Write(pending_);
        pending_.clear();
    }
}

void TTextOutput::Commit() {
    if (!file_) return;
    file_->Write(pending_);
    pending_.clear();
    file_->Commit();
}

}  // namespace tovelka::cli
