/*
 * Tells whether the X11 window manager marks the active window as fullscreen, by reading EWMH
 * properties over the application's XCB connection. It reads _NET_ACTIVE_WINDOW from the first
 * screen's root window, then that window's _NET_WM_STATE atom list, and looks for the fullscreen
 * atom. A missing connection, atom, reply or property gives false, and builds without XCB always
 * answer false.
 */
#include "widgets/FullscreenWindow.h"

#ifdef MIZZPET_HAVE_XCB
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace FullscreenWindow {

#ifdef MIZZPET_HAVE_XCB
namespace {

// XCB replies are malloc'd and left to the caller to free, so this pointer releases them with
// free() when it goes out of scope.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    // only_if_exists is 1, so an atom the server has never interned comes back as XCB_ATOM_NONE
    // rather than being created.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

bool isActive() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c) return false;
    const xcb_atom_t active = atom(c, "_NET_ACTIVE_WINDOW"), state = atom(c, "_NET_WM_STATE"),
                     fullscreen = atom(c, "_NET_WM_STATE_FULLSCREEN");
    if (active == XCB_ATOM_NONE || state == XCB_ATOM_NONE || fullscreen == XCB_ATOM_NONE) return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Reply<xcb_get_property_reply_t> window(
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr), &std::free);
    // The length is in bytes, and less than one window id's worth means no active window is set.
    if (!window || xcb_get_property_value_length(window.get()) < int(sizeof(xcb_window_t))) return false;
    const xcb_window_t focused = *static_cast<const xcb_window_t *>(xcb_get_property_value(window.get()));
    if (focused == XCB_WINDOW_NONE) return false;
    // At most 32 longs are read, so up to 32 state atoms are scanned.
    const Reply<xcb_get_property_reply_t> states(
        xcb_get_property_reply(c, xcb_get_property(c, 0, focused, state, XCB_ATOM_ATOM, 0, 32), nullptr), &std::free);
    if (!states) return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(states.get()));
    const int count = xcb_get_property_value_length(states.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (atoms[i] == fullscreen) return true;
    return false;
}
#else
bool isActive() { return false; }
#endif

} // namespace FullscreenWindow
