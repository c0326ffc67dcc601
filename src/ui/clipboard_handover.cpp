#include "ui/clipboard_handover.h"

#include "ui/clipboard_server.h"
#include "ui/vcl/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

namespace tovelka {
namespace {

const char* const X11Platform = "xcb";

// Asks the X server whether anyone owns the CLIPBOARD_MANAGER selection: the
// protocol through which Qt hands its clipboard over at exit.
bool ClipboardManagerRunning() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return false;
    const char* const name = "CLIPBOARD_MANAGER";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;  // never interned: nobody can own it
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}

}  // namespace

bool ShouldServeClipboard(const TClipboardAtEnd& state) {
    return state.Platform == X11Platform && !state.ManagerRunning && state.OwnedByUs && !state.Code.empty() &&
           state.ClipboardText == state.Code;
}

void HandOverClipboard(const std::string& code) noexcept {
    try {
        TClipboardAtEnd state;
        state.Platform = ToStdString(QGuiApplication::platformName());
        state.Code = code;
        if (state.Platform != X11Platform || code.empty()) return;
        QClipboard* clipboard = QGuiApplication::clipboard();
        state.OwnedByUs = clipboard->ownsClipboard();
        // Another owner's text would cost a round trip to that program.
        if (!state.OwnedByUs) return;
        state.ClipboardText = ToStdString(clipboard->text());
        state.ManagerRunning = ClipboardManagerRunning();
        if (ShouldServeClipboard(state)) StartClipboardServer(code);
    } catch (const std::exception& e) {
        std::cerr << "tovelka: the code stays on the clipboard only while tovelka runs: " << e.what() << std::endl;
    } catch (...) {}
}

}  // namespace tovelka
