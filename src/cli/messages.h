#pragma once

#include <iosfwd>
#include <string_view>

namespace tovelka::cli {

// Everything tovelka-gen prints on standard error goes through here, one
// message at a time, so that no byte of a file name, an argument or a code
// line can reach the terminal as a command: each message is printed as
// "tovelka-gen: <message>" and a line feed, with the message's bytes quoted
// by QuotedForTerminal. Never throws beyond what the stream throws.
class TMessages {
public:
    explicit TMessages(std::ostream& err) : err_(err) {}

    void Print(std::string_view message);
    // The message, then a line that points to the usage text.
    void PrintUsageError(std::string_view message);

private:
    std::ostream& err_;
};

}  // namespace tovelka::cli
