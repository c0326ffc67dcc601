#pragma once

#include <cstdint>
#include <optional>

namespace tovelka {

// Whether an X resource (a window) was made by the client whose resources
// carry this base and mask: the X server gives each connection its own range.
bool IsClientResource(std::uint32_t resource, std::uint32_t clientBase, std::uint32_t clientMask);

// Asks the X server, on Qt's connection, whether one of this process's
// windows owns the CLIPBOARD selection right now. Qt's own ownsClipboard()
// remembers what it set and may miss that another client took the
// selection (it ignores a SelectionClear stamped earlier than its own
// clock). Nothing when Qt does not run on X11.
std::optional<bool> ClipboardOwnedHere();

// Whether anyone owns the CLIPBOARD_MANAGER selection: the protocol through
// which Qt hands its clipboard over at exit. False when not on X11.
bool ClipboardManagerRunning();

}  // namespace tovelka
