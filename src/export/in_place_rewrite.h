#pragma once

#include "export/file_calls.h"

#include <string>
#include <string_view>

namespace tovelka {

// The content a file rewritten in place holds once the new content is written
// and before it is cut to length: the content, then blanks up to the old
// length. When the content does not end a line, the blanks start with a line
// break, so that they cannot join the content's last line. A content as long
// as the old one or longer is left as it is.
std::string PaddedInPlaceContent(std::string_view content, std::size_t oldSize);

// Gives the regular file open for writing at fd this content
// without a second file: for a folder that takes no new file. The padded
// content is written over the old, synced, and only then is the file cut to
// length and synced again; a crash between these steps leaves the new
// content followed by blanks, which a text reader takes as empty lines.
//
// The one window left: while the new bytes are being written over the old
// ones (up to the first sync), a crash can leave a mix of the two. A copy
// of the whole file elsewhere is the only way to close it, and that is what
// this folder refuses.
//
// Throws EFileError. After a failure the old content is written back (as far
// as the file still takes it, and where fd is also open for reading), so a
// failed rewrite leaves the old file.
void RewriteInPlace(TFileCalls& calls, int fd, std::string_view content);

}  // namespace tovelka
