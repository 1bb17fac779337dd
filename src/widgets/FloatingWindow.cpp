#include "widgets/FloatingWindow.h"

#include <QAction>
#include <QBitmap>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#ifdef MIZZPET_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

namespace FloatingWindow {

void makeFloatingPanel(QWidget *window) {
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
    window->setFocusPolicy(Qt::NoFocus);
}

QRect fallbackAvailableGeometry() { return QRect(0, 0, 1200, 800); }

QPoint cornerOrigin(const QRect &available, int size, int rightMargin, int bottomMargin) {
    // QRect::right() and bottom() are inclusive; the edges are x + width and y + height.
    return QPoint(available.x() + available.width() - size - rightMargin,
                  available.y() + available.height() - bottomMargin - size);
}

QRect availableGeometry(const QScreen *screen) {
    return screen ? screen->availableGeometry() : fallbackAvailableGeometry();
}

QScreen *screenUnder(QPoint point) {
    if (QScreen *screen = QGuiApplication::screenAt(point)) return screen;
    return QGuiApplication::primaryScreen();
}

#ifdef MIZZPET_HAVE_XCB
static int x11ScreenNumber() {
    // DISPLAY is host:display.screen; the screen part is optional.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : std::atoi(display.constData() + dot + 1);
}
#endif

bool compositingActive() {
#ifdef MIZZPET_HAVE_XCB
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return true;
    xcb_connection_t *c = x11->connection();
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom) return true;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool active = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return active;
#else
    return true;
#endif
}

QRegion opaqueRegion(const QImage &image, int minAlpha) {
    if (image.isNull()) return QRegion();
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRegion region;
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    // Runs of opaque pixels per row; rows are merged by QRegion.
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        int start = -1;
        for (int x = 0; x <= argb.width(); ++x) {
            const bool opaque = x < argb.width() && qAlpha(line[x]) >= minAlpha;
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                const int left = int(start / ratio), right = int((x + ratio - 1) / ratio);
                const int top = int(y / ratio), bottom = int((y + 1 + ratio - 1) / ratio);
                region += QRect(left, top, right - left, bottom - top);
                start = -1;
            }
        }
    }
    return region;
}

void addApplicationShortcuts(QWidget *window, const QList<QAction *> &actions) {
    for (QAction *action : actions) {
        if (action->shortcut().isEmpty() || window->actions().contains(action)) continue;
        action->setShortcutContext(Qt::ApplicationShortcut);
        window->addAction(action);
    }
}

} // namespace FloatingWindow
