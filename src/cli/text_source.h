#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace tovelka::cli {

// The bytes of an input text, read a buffer at a time.
class TTextSource {
public:
    virtual ~TTextSource() = default;

    // Reads up to size bytes, at least one unless the text has ended;
    // returns how many, 0 at the end. Throws EReadError.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;

    // The input as messages name it: "'<path>'" or "standard input".
    virtual const std::string& Name() const = 0;
};

// The text at path, or the stream in for "-". A file is opened at once, so a
// path that cannot be read fails before any output is touched; a folder is
// refused. A named pipe is read like a file (opening it waits for a writer).
// Throws EReadError "cannot read '<path>': <reason>".
std::unique_ptr<TTextSource> OpenTextSource(const std::string& path, std::istream& in);

}  // namespace tovelka::cli
