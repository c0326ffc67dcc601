#include "cli/text_output.h"

#include <ostream>

namespace tovelka::cli {

TTextOutput::TTextOutput(const std::optional<std::string>& path, std::ostream& out) : out_(out) {
    if (path) file_.emplace(std::nullopt, path, -1);
}

void TTextOutput::Write(std::string_view text) {
    if (file_)
        file_->Write(text);
    else
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void TTextOutput::Commit() {
    if (file_) file_->Commit();
}

}  // namespace tovelka::cli
