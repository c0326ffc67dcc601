#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace tovelka {

// Where a file written at a path really goes (FollowLinks).
struct TLinkEnd {
    // The path at the end of the chain of links: the path itself when it is
    // no link. It need not exist.
    std::string Path;
    // Set when the chain ends in this process's folder of open descriptors
    // (/dev/stdout, /dev/fd/N, /proc/self/fd/N): the descriptor's number.
    std::optional<int> Descriptor;
};

// The kernel's rule for following a link (fs.protected_symlinks): a link in a
// folder that is both sticky and writable by anyone is followed only when it
// belongs to the caller or to the folder's owner. Nobody can then plant a
// link in /tmp that makes another user write where the link points.
bool MayFollowLink(const struct stat& link, const struct stat& folder, uid_t caller);

// The path a file written at path really goes to: path itself, or, when it
// names a symbolic link, the path the link points to, followed through a
// chain of links. A relative link target counts from the link's folder. The
// end of the chain need not exist (a dangling link gives the path of the file
// to create), so that writing a file never turns a link into a file.
//
// Every link in the chain is followed by MayFollowLink's rule for the
// effective user, whether or not the kernel enforces that rule itself. A path
// in this process's folder of descriptors ends the chain at the descriptor:
// the file it is open on (a shell's `>>` file, a pipe) is written through it,
// never looked up by name and replaced.
//
// Throws EFileError: EACCES for a link the rule refuses (its reason names the
// link and the rule), ELOOP after 40 links, EBADF for a name in the
// descriptor folder that is no descriptor number, or the error of reading a
// link.
TLinkEnd FollowLinks(const std::string& path);

}  // namespace tovelka
