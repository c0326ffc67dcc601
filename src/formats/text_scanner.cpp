/*
 * Splits lines into blank-separated words and quotes text for messages; LF is not a blank here.
 */
#include "formats/text_scanner.h"

namespace tovelka::formats {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view NextWord(std::string_view& text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    const std::string_view word = text.substr(start, end - start);
    // Only the word and the blanks before it are taken: from "  ab cd" it returns "ab" and leaves
    // " cd".
    text.remove_prefix(end);
    return word;
}

std::vector<std::string_view> Words(std::string_view text, char comment) {
    std::vector<std::string_view> words;
    // An empty word means only blanks remained, which ends the loop.
    for (std::string_view word = NextWord(text); !word.empty(); word = NextWord(text)) {
        // Only a word that begins with the comment character ends the list: in "a;b ;c", "a;b" is
        // kept and ";c" ends it.
        if (comment != '\0' && word.front() == comment) break;
        words.push_back(word);
    }
    return words;
}

std::string Joined(const std::vector<std::string_view>& words) {
    std::string text;
    for (const std::string_view word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t Shown = 32;
    // A 40-byte text shows as its first 32 bytes followed by "..." inside the quotes.
    if (text.size() > Shown) return "\"" + std::string(text.substr(0, Shown)) + "...\"";
    return "\"" + std::string(text) + "\"";
}

}  // namespace tovelka::formats
