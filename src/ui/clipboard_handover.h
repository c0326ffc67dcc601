#pragma once

#include <string>
#include <vector>

namespace tovelka {

// What the clipboard looks like as the window ends.
struct TClipboardAtEnd {
    std::string Platform;         // QGuiApplication::platformName()
    bool ManagerRunning = false;  // someone owns the CLIPBOARD_MANAGER selection
    bool OwnedByUs = false;       // QClipboard::ownsClipboard()
    std::string ClipboardText;    // what the clipboard holds, UTF-8
    std::string Code;             // the code text the window showed, line plus CR LF
};

// Whether a clipboard server of ours must go on serving the code: only on X11,
// where the text dies with its owner, only when no clipboard manager takes it
// over (Qt hands it to one itself), and only while the clipboard still holds
// exactly the window's code. Wayland, offscreen and minimal platforms never.
bool ShouldServeClipboard(const TClipboardAtEnd& state);

// The X display the window opens on, which a clipboard server must use too:
// the value of Qt's last "-display NAME" (or "--display NAME") among args
// (without the program name, as given before Qt takes its own arguments
// out), else environmentDisplay (DISPLAY; null when unset). Pure.
std::string DisplayOfWindow(const std::vector<std::string>& args, const char* environmentDisplay);

// Called once the window has closed, while Qt still runs: looks at the
// clipboard and, if ShouldServeClipboard, starts the clipboard server with
// code on display (the X display the window used; empty: the environment's). Never throws: a failure is written to standard error and the
// application ends as it would have.
void HandOverClipboard(const std::string& code, const std::string& display) noexcept;

}  // namespace tovelka
