/*
 * Window-system helpers for the frameless floating panels: most speak X11 through xcb when built
 * with it and fall back to Qt calls, or do nothing, elsewhere. The X11 helpers take Qt's
 * connection, set properties, messages or shapes on the widget's native window and flush so the
 * requests leave at once. The image helpers turn a painted frame into a window shape:
 * opaqueRegion() makes a logical region of the pixels above an alpha threshold, alphaMask() and
 * maskStillFits() let a caller keep an earlier shape while the frame still fits it, and
 * makeSolid() prepares pixels for a desktop that does not composite. No state is kept apart from
 * one cached atom.
 */
#include "widgets/FloatingWindow.h"

#include <QAction>
#include <QBitmap>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#ifdef MIZZPET_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#endif

namespace FloatingWindow {

void makeFloatingPanel(QWidget *window) {
    // setWindowFlags() replaces every flag set before, so the whole set is given here.
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_X11NetWmWindowTypeUtility);
    window->setAttribute(Qt::WA_MacAlwaysShowToolWindow); // tool windows stay when the app is inactive
    window->setFocusPolicy(Qt::NoFocus);
}

#ifdef MIZZPET_HAVE_XCB
// The app's X connection, or none on other platforms.
static xcb_connection_t *x11Connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

static xcb_atom_t internAtom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Sets a 32-bit CARDINAL property on the window's native window (made if need be); the atom,
// or none when the server has no such name.
static xcb_atom_t setCardinal(xcb_connection_t *c, QWidget *window, const char *name, uint32_t value) {
    const xcb_atom_t atom = internAtom(c, name);
    if (atom != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), atom, XCB_ATOM_CARDINAL, 32, 1,
                            &value);
    return atom;
}
#endif

void joinAllWorkspaces(QWidget *window) {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    // Nothing is done until the window has a native window.
    if (!c || !window->windowHandle()) return;
    const uint32_t all = 0xFFFFFFFF;
    const xcb_atom_t desktop = setCardinal(c, window, "_NET_WM_DESKTOP", all);
    if (desktop == XCB_ATOM_NONE) return;
    // A window not yet mapped needs only the property, which the window manager reads when it maps
    // it.
    if (window->isVisible()) {
        // A mapped window changes desktop through a message to the root window.
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(window->winId());
        event.type = desktop;
        event.data.data32[0] = all;
        event.data.data32[1] = 2; // from a pager-like source: always honoured
        // propagate is 0; the two masks are the ones a window manager selects on the root to hear
        // such requests.
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }
    xcb_flush(c);
#else
    Q_UNUSED(window);
#endif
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
    // screenAt() gives null for a point on no screen, such as a gap between screens.
    if (QScreen *screen = QGuiApplication::screenAt(point)) return screen;
    return QGuiApplication::primaryScreen();
}

#ifdef MIZZPET_HAVE_XCB
static int x11ScreenNumber() {
    // DISPLAY is host:display.screen; the screen part is optional.
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    // The dot is looked for only after the last colon, so dots in the host name are skipped: ":0"
    // gives 0 and ":1.2" gives 2.
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : std::atoi(display.constData() + dot + 1);
}
#endif

quint32 compositorSelection() {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    if (!c) return XCB_ATOM_NONE;
    // Atoms live as long as the server, so the name is looked up once per connection.
    static xcb_connection_t *atomConnection = nullptr;
    static xcb_atom_t selection = XCB_ATOM_NONE;
    // The statics outlive a connection, so the name is looked up again for a new connection or
    // after a failed lookup.
    if (atomConnection != c || selection == XCB_ATOM_NONE) {
        selection = internAtom(c, ("_NET_WM_CM_S" + QByteArray::number(x11ScreenNumber())).constData());
        atomConnection = c;
    }
    return selection;
#else
    return 0;
#endif
}

bool compositingActive() {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    const xcb_atom_t selection = compositorSelection();
    // Without an X connection or the atom, alpha is taken as shown, so other platforms count as
    // composited.
    if (!c || selection == XCB_ATOM_NONE) return true;
    // A compositing manager owns the selection _NET_WM_CM_S<screen>.
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    // No owner, or a failed request, means no compositing manager.
    const bool active = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return active;
#else
    return true;
#endif
}

void setWindowShape(QWidget *window, const QRegion &region) {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    const xcb_query_extension_reply_t *shape = c ? xcb_get_extension_data(c, &xcb_shape_id) : nullptr;
    if (shape && shape->present && window->windowHandle()) {
        const auto id = xcb_window_t(window->winId());
        if (region.isEmpty()) {
            // A mask of XCB_NONE removes the shape, giving both kinds back the full rectangle.
            for (const xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT})
                xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_NONE);
        } else {
            // The native window counts device pixels.
            const qreal ratio = window->devicePixelRatioF();
            std::vector<xcb_rectangle_t> rects;
            rects.reserve(size_t(region.rectCount()));
            for (const QRect &r : region) {
                const int left = int(std::floor(r.x() * ratio)), top = int(std::floor(r.y() * ratio));
                const int right = int(std::ceil((r.x() + r.width()) * ratio));
                // Left and top round down, right and bottom up, so every device pixel touched is
                // kept: at ratio 1.5 a rectangle at x 1, width 3 spans 1 to 6, width 5.
                const int bottom = int(std::ceil((r.y() + r.height()) * ratio));
                // The X protocol carries rectangle coordinates in 16 bits.
                rects.push_back({int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)});
            }
            // The input shape is kept apart from the bounding one by the server: set both.
            for (const xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT})
                xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                                     uint32_t(rects.size()), rects.data());
        }
        xcb_flush(c);
        return;
    }
#endif
    // Reached without X11, without the shape extension or before the window has a native window.
    if (region.isEmpty())
        window->clearMask();
    else
        window->setMask(region);
}

bool nativeShapes() {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    const xcb_query_extension_reply_t *shape = c ? xcb_get_extension_data(c, &xcb_shape_id) : nullptr;
    return shape && shape->present;
#else
    return false;
#endif
}

ShapeAlpha shapeAlpha(bool composited) {
    // The gap between `low` and `high` lets a mask outlive small alpha changes: without a
    // compositor a masked pixel fits until it drops below 64, an unmasked one until it reaches
    // 192.
    if (composited) return {8, 1, 32};
    return {128, 64, 192};
}

void suppressCompositorShadow(QWidget *window) {
#ifdef MIZZPET_HAVE_XCB
    if (xcb_connection_t *c = x11Connection()) {
        setCardinal(c, window, "_COMPTON_SHADOW", 0);
        xcb_flush(c);
    }
#else
    Q_UNUSED(window);
#endif
}

void settleCompositorShadow(QWidget *window) {
#ifdef MIZZPET_HAVE_XCB
    // Once the compositor has seen the window map.
    QTimer::singleShot(500, window, [window] {
        xcb_connection_t *c = x11Connection();
        // A window hidden in the meantime gets nothing written.
        if (!c || !window->isVisible() || !window->windowHandle()) return;
        setCardinal(c, window, "_NET_WM_WINDOW_OPACITY", 0xFFFFFFFF);
        xcb_flush(c);
    });
#else
    Q_UNUSED(window);
#endif
}

QRegion opaqueRegion(const QImage &image, int minAlpha) {
    if (image.isNull()) return QRegion();
    QImage owned;
    const QImage *argb = &image;
    // Alpha sits in the same place in premultiplied and straight ARGB32.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) {
        // Other formats are converted into a local copy; `argb` points at whichever image holds
        // the pixels.
        owned = image.convertToFormat(QImage::Format_ARGB32);
        argb = &owned;
    }
    // A ratio that is not positive is taken as 1.
    const double ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    QList<QRect> rects;
    // Runs of opaque pixels per row, in the y-then-x order setRects() expects.
    const int width = argb->width(), height = argb->height();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb->constScanLine(y));
        int start = -1;
        // The loop runs one past the last pixel so a run that reaches the right edge is closed
        // too.
        for (int x = 0; x <= width; ++x) {
            const bool opaque = x < width && qAlpha(line[x]) >= minAlpha;
            if (opaque && start < 0) start = x;
            if (!opaque && start >= 0) {
                // Device pixels become logical ones, left rounded down and right up: at ratio 2 a
                // run over x 3 to 7 in row 5 gives left 1, right 4, top 2, bottom 3. At ratio 1 it
                // is exactly the run, one row high.
                const int left = int(start / ratio), right = int((x + ratio - 1) / ratio);
                const int top = int(y / ratio), bottom = int((y + ratio) / ratio);
                rects.append(QRect(left, top, right - left, bottom - top));
                start = -1;
            }
        }
    }
    // At ratio 1 the rows never overlap and come in y-then-x order, so setRects() builds the
    // region in one go.
    if (ratio == 1.0) {
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
        return region;
    }
    QRegion region; // scaled rows may overlap: let QRegion merge them
    for (const QRect &r : rects) region += r;
    return region;
}

void makeSolid(QImage &image) {
    // Other formats are left as they are.
    if (image.format() != QImage::Format_ARGB32_Premultiplied) return;
    const int width = image.width(), height = image.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(line[x]);
            // A premultiplied pixel of alpha 128 and red 64 becomes opaque red 127: the colour is
            // divided back out and alpha set to 255.
            if (alpha != 0 && alpha != 255) line[x] = qUnpremultiply(line[x]) | 0xff000000u;
        }
    }
}

std::vector<quint8> alphaMask(const QImage &image, int minAlpha) {
    // Matching formats use the image itself; QImage shares its pixels, so no copy is made then.
    const QImage argb = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width(), height = argb.height();
    // Row by row, one byte per pixel at y × width + x.
    std::vector<quint8> mask(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < width; ++x) mask[size_t(y) * size_t(width) + size_t(x)] = qAlpha(line[x]) >= minAlpha;
    }
    return mask;
}

bool maskStillFits(const QImage &image, const std::vector<quint8> &mask, int low, int high) {
    // Unlike alphaMask(), other formats are not converted; they simply report no fit.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) return false;
    const int width = image.width(), height = image.height();
    // A frame of another size, such as after a resize, never fits.
    if (mask.size() != size_t(width) * size_t(height)) return false;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        const quint8 *row = mask.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(line[x]);
            // With 64 and 192: a masked pixel fading to 50 breaks the fit; an unmasked pixel
            // rising to 150 keeps it, and at 200 breaks it.
            if (row[x] ? alpha < low : alpha >= high) return false;
        }
    }
    return true;
}

void addApplicationShortcuts(QWidget *window, const QList<QAction *> &actions) {
    for (QAction *action : actions) {
        // Actions without a shortcut, or already on the window, are skipped, so calling again adds
        // nothing twice.
        if (action->shortcut().isEmpty() || window->actions().contains(action)) continue;
        // The context is set on the action itself, so it holds wherever else the action is used.
        action->setShortcutContext(Qt::ApplicationShortcut);
        window->addAction(action);
    }
}

} // namespace FloatingWindow
