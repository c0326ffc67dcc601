#pragma once

#include "formats/format.h"

#include <string>
#include <string_view>

namespace tovelka::cli {

class TMessages;
class TTextOutput;
class TCodeOutputs;

// Where a format's text goes: the text output (standard output or -o) and,
// for the two layouts, the --binary and --ascii files as well.
class TOutputSink : public formats::TTextSink {
public:
    explicit TOutputSink(TTextOutput& text, TCodeOutputs* files = nullptr) : text_(text), files_(files) {}
    void Write(std::string_view text) override;

private:
    TTextOutput& text_;
    TCodeOutputs* files_;
};

// One code through the format's writer: the writer's check, the warnings
// about its rows, then its text. where begins every message ("line 4: ").
// Returns ExitSuccess or ExitWithWarnings. Throws formats::EFormatRefused
// (nothing of the code written), and what walking the rows throws.
int WriteCode(formats::TCodeWriter& writer, const formats::TFormat& format, std::string_view name,
              const formats::TRowSequence& rows, const std::string& where, formats::TTextSink& out,
              TMessages& messages);

}  // namespace tovelka::cli
