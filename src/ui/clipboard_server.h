#pragma once

#include <string>

namespace tovelka {

// The hidden mode of the tovelka executable that keeps a text on the X11
// clipboard after the window has ended: "tovelka --serve-clipboard", with the
// text on its standard input after its length in bytes (decimal, then a line
// feed), so that a text cut short is never served. Internal: not in --help.
inline constexpr const char* ClipboardServerOption = "--serve-clipboard";

// Starts this executable in that mode, detached in a session of its own with
// no terminal, in the root folder, with standard output and error on
// /dev/null and no other descriptor of ours, on the X display named display
// (empty: DISPLAY as it is), and writes text to its standard input. Returns once the text is handed
// over, without waiting for the server. Throws std::runtime_error "cannot start the clipboard server: REASON" or
// "cannot hand the text to the clipboard server: REASON".
void StartClipboardServer(const std::string& text, const std::string& display);

// The server itself (main of the hidden mode): names its process after its
// argv[0] (not "exe"), reads its standard input to the end, owns the
// clipboard with that text as plain text, and ends as soon as the X server
// names another owner: another program's copy, or a later server of ours.
// Reads or writes no other state. Returns the exit status: 0 once the
// clipboard is taken, or at once when the text is empty; 1 when the input
// cannot be read, is not a whole text as framed above or exceeds 64 MiB, or
// the clipboard cannot be taken (another client took it first). Qt ends the
// process itself if the X server goes away.
int RunClipboardServer(int argc, char** argv);

}  // namespace tovelka
