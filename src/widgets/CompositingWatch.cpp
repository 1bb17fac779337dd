/*
 * Keeps track of whether a compositing manager runs, for the whole process. The constructor tries
 * `subscribe`. On X11 with XFixes, that asks the server for owner changes of the compositor
 * selection and installs the watch as a native event filter, and `nativeEventFilter` turns each
 * matching notify into `update`. When subscribing is not possible, a 2 s timer polls
 * `FloatingWindow::compositingActive`. `update` emits `changed` only when the value differs from
 * `m_active`.
 */
#include "widgets/CompositingWatch.h"

#include "widgets/FloatingWindow.h"

#include <QGuiApplication>

#ifdef MIZZPET_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>
#endif

CompositingWatch *CompositingWatch::instance() {
    // The watch is parented to the QGuiApplication, which deletes it.
    static CompositingWatch *watch = new CompositingWatch; // lives as long as the application
    return watch;
}

CompositingWatch::CompositingWatch() : QObject(qGuiApp) {
    if (!subscribe()) {
        m_poll.setInterval(2000);
        connect(&m_poll, &QTimer::timeout, this, [this] { update(FloatingWindow::compositingActive()); });
        m_poll.start();
    }
    // Asked after subscribing, so a compositor that comes in between is not missed.
    m_active = FloatingWindow::compositingActive();
}

bool CompositingWatch::subscribe() {
#ifdef MIZZPET_HAVE_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    // Returning true here means no poll timer is started.
    if (!c) return true; // not X11: compositing never changes
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    m_selection = FloatingWindow::compositorSelection();
    // Without XFixes or the selection atom the constructor falls back to polling.
    if (!xfixes || !xfixes->present || m_selection == XCB_ATOM_NONE) return false;
    // The version handshake comes first; Qt has made it already, once more does no harm.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_xfixes_select_selection_input(c, root, m_selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    // The event code is the extension's first event plus the SelectionNotify offset; a nonzero
    // value also marks the subscription as active.
    m_selectionNotify = quint8(xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    qGuiApp->installNativeEventFilter(this);
#endif
    return true;
}

bool CompositingWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
#ifdef MIZZPET_HAVE_XCB
    if (m_selectionNotify == 0 || eventType != "xcb_generic_event_t") return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The high bit marks events sent by another client; masking it off lets those match too.
    if ((event->response_type & 0x7f) != m_selectionNotify) return false;
    const auto *notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t *>(event);
    // An owner of none means the compositor has gone.
    if (notify->selection == m_selection) update(notify->owner != XCB_NONE);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // Returning false passes every event on to Qt.
    return false; // Qt follows the same events
}

void CompositingWatch::update(bool active) {
    if (active == m_active) return;
    m_active = active;
    Q_EMIT changed(active);
}
