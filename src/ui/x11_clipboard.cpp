/*
 * Asks the X server directly, over Qt's own xcb connection, who owns the CLIPBOARD and
 * CLIPBOARD_MANAGER selections. Each query looks up the atom only if it already exists and then
 * asks for its owner. Replies are freed through TReply. An owner window belongs to this process
 * when its id lies in the resource-id range the server gave this connection.
 */
#include "ui/x11_clipboard.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace tovelka {
namespace {

xcb_connection_t* QtsConnection() {
    // Null when there is no QGuiApplication or it does not run on X11; both queries then report
    // that they are not on X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// The owner of the named selection; XCB_NONE when it has none or was never named.
xcb_window_t SelectionOwner(xcb_connection_t* connection, const char* name) {
    const TReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return XCB_NONE;  // never interned: nobody can own it
    const TReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner ? owner->owner : XCB_NONE;
}

}  // namespace

bool IsClientResource(std::uint32_t resource, std::uint32_t clientBase, std::uint32_t clientMask) {
    // Example: with base 0x04000000 and mask 0x001FFFFF, window 0x04000123 masks to the base and
    // is this client's, while 0x02A00005 masks to 0x02A00000 and is not.
    return (resource & ~clientMask) == clientBase;
}

std::optional<bool> ClipboardOwnedHere() {
    xcb_connection_t* connection = QtsConnection();
    if (!connection) return std::nullopt;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_window_t owner = SelectionOwner(connection, "CLIPBOARD");
    // No owner, or no setup to compare against, counts as not owned here.
    return owner != XCB_NONE && setup != nullptr &&
           IsClientResource(owner, setup->resource_id_base, setup->resource_id_mask);
}

bool ClipboardManagerRunning() {
    xcb_connection_t* connection = QtsConnection();
    return connection && SelectionOwner(connection, "CLIPBOARD_MANAGER") != XCB_NONE;
}

}  // namespace tovelka
