#pragma once

#include <string>

namespace tovelka {

// The path a file written at path really goes to: path itself, or, when it
// names a symbolic link, the path the link points to, followed through a
// chain of links. A relative link target counts from the link's folder. The
// end of the chain need not exist (a dangling link gives the path of the file
// to create), so that writing a file never turns a link into a file.
//
// Throws EFileError: ELOOP after 40 links, or the error of reading a link.
std::string FileBehindLinks(const std::string& path);

}  // namespace tovelka
