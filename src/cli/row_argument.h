#pragma once

#include "codegen/code_line.h"

#include <string>

namespace tovelka::cli {

// One enabled row from "SYSTEM,COMMAND[,DELAY[,TOGGLE]]". The numbers stay
// texts so they are converted exactly as the window converts its fields.
// Throws UsageError for a malformed row.
TRowTexts ParseRowArgument(const std::string& argument);

}  // namespace tovelka::cli
