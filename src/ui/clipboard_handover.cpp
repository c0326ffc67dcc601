#include "ui/clipboard_handover.h"

#include "ui/clipboard_server.h"
#include "ui/vcl/qt_text.h"
#include "ui/x11_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <exception>
#include <iostream>

namespace tovelka {
namespace {

const char* const X11Platform = "xcb";

}  // namespace

std::string DisplayOfWindow(const std::vector<std::string>& args, const char* environmentDisplay) {
    std::string display = environmentDisplay != nullptr ? environmentDisplay : "";
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "-display" && args[i] != "--display") continue;
        display = args[++i];
    }
    return display;
}

bool ShouldServeClipboard(const TClipboardAtEnd& state) {
    return state.Platform == X11Platform && !state.ManagerRunning && state.OwnedByUs && !state.Code.empty() &&
           state.ClipboardText == state.Code;
}

void HandOverClipboard(const std::string& code, const std::string& display) noexcept {
    try {
        TClipboardAtEnd state;
        state.Platform = ToStdString(QGuiApplication::platformName());
        state.Code = code;
        if (state.Platform != X11Platform || code.empty()) return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // The server's word, not Qt's memory: a window that lost the
        // clipboard to another window of ours must not hand its older code on.
        state.OwnedByUs = clipboard->ownsClipboard() && ClipboardOwnedHere().value_or(false);
        // Another owner's text would cost a round trip to that program.
        if (!state.OwnedByUs) return;
        state.ClipboardText = ToStdString(clipboard->text());
        state.ManagerRunning = ClipboardManagerRunning();
        if (ShouldServeClipboard(state)) StartClipboardServer(code, display);
    } catch (const std::exception& e) {
        std::cerr << "tovelka: the code stays on the clipboard only while tovelka runs: " << e.what() << std::endl;
    } catch (...) {}
}

}  // namespace tovelka
