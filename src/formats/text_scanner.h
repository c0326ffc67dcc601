#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovelka::formats {

// The one way the readers cut their lines into words and quote what they
// found in a message.

// A blank between words: space, tab, and the CR of a CR LF line end.
bool IsBlank(char c);

// The text without blanks at either end.
std::string_view Trimmed(std::string_view text);

// The next word of text (blank-separated), taken from its front; empty at
// the end.
std::string_view NextWord(std::string_view& text);

// Every word of the text, up to a comment character when one is given (a
// word that begins with it starts the comment).
std::vector<std::string_view> Words(std::string_view text, char comment = '\0');

// The words joined by single spaces.
std::string Joined(const std::vector<std::string_view>& words);

// The text in double quotes for a message, cut after 32 bytes ("...")
// so that a pasted line of a megabyte does not become the message.
std::string Quoted(std::string_view text);

}  // namespace tovelka::formats
