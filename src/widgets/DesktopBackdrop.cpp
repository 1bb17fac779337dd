/*
 * On X11 with no compositor, copies the part of the wallpaper pixmap published on the root that
 * lies under a window, so its soft edge can be blended against it. of() keeps one instance per
 * window as its child, and the constructor follows the compositing watch so the object is active
 * only while no compositor runs. While active, the window's own moves and the root's window and
 * property events, subscribed once through a native filter, restart a zero-interval single-shot
 * timer, so a burst of them makes one refresh(). refresh() finds the window's rectangle in root
 * coordinates and gives up when another window lies beneath it or no wallpaper is published;
 * setImage() emits changed() only when the picture really differs, and under() cuts a widget's
 * piece from it.
 */
#include "widgets/DesktopBackdrop.h"

#include "widgets/CompositingWatch.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#ifdef MIZZPET_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>
#endif

#ifdef MIZZPET_HAVE_XCB
namespace {

xcb_connection_t *x11Connection() {
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// xcb allocates each reply with malloc and leaves freeing it to the caller; this pointer frees it
// with std::free, and a failed request gives an empty pointer.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *r) { return Reply<T>(r, &std::free); }

xcb_atom_t internAtom(xcb_connection_t *c, const char *name) {
    // only_if_exists is 1, so a name the server has never seen gives XCB_ATOM_NONE rather than
    // being created.
    auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Uses the first screen listed in the connection setup.
xcb_window_t rootOf(xcb_connection_t *c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// The window's ancestor that is a child of the root: a window manager may have framed it.
xcb_window_t topLevelOf(xcb_connection_t *c, xcb_window_t window, xcb_window_t root) {
    // Climbs at most 8 levels: a framed window goes window, frame, then stops when the frame's
    // parent is the root. A deeper tree or a failed query gives XCB_NONE, and refresh() then
    // reports no backdrop.
    for (int depth = 0; depth < 8; ++depth) {
        auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        if (!tree) return XCB_NONE;
        // A parent of XCB_NONE means the window is the root itself.
        if (tree->parent == root || tree->parent == XCB_NONE) return window;
        window = tree->parent;
    }
    return XCB_NONE;
}

// The published wallpaper pixmap, or none.
xcb_pixmap_t wallpaperOf(xcb_connection_t *c, xcb_window_t root, xcb_atom_t atom) {
    if (atom == XCB_ATOM_NONE) return XCB_NONE;
    // Asks for one 32-bit item of type PIXMAP from offset 0; any other format or a value that is
    // not exactly 4 bytes counts as nothing published.
    auto property = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 4) return XCB_NONE;
    xcb_pixmap_t pixmap;
    std::memcpy(&pixmap, xcb_get_property_value(property.get()), 4);
    return pixmap;
}

// Whether the window (or, when a window manager framed it, the window in its frame) is the
// desktop's own (_NET_WM_WINDOW_TYPE_DESKTOP): it draws the published wallpaper, icons aside.
bool isDesktopWindow(xcb_connection_t *c, xcb_window_t window, xcb_atom_t typeAtom, xcb_atom_t desktopAtom) {
    if (typeAtom == XCB_ATOM_NONE || desktopAtom == XCB_ATOM_NONE) return false;
    const auto hasDesktopType = [&](xcb_window_t w) {
        // Reads at most 8 atoms (32 bytes) of the type list; a desktop type listed after the
        // eighth is not seen.
        auto type = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, w, typeAtom, XCB_ATOM_ATOM, 0, 8), nullptr));
        if (!type || type->format != 32) return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(type.get()));
        // The value length is in bytes, and each atom takes 4.
        const int count = xcb_get_property_value_length(type.get()) / 4;
        return std::find(atoms, atoms + count, desktopAtom) != atoms + count;
    };
    if (hasDesktopType(window)) return true;
    auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    // A frame counts only when it has exactly one child and that child has the desktop type.
    return count == 1 && hasDesktopType(xcb_query_tree_children(tree.get())[0]);
}

// Whether a viewable window stacked below `top` overlaps `area` (root coordinates); the
// desktop's own window does not count. The requests go out together and are answered in one
// round trip.
bool windowBeneath(xcb_connection_t *c, xcb_window_t root, xcb_window_t top, const QRect &area) {
    auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    // A failed tree query counts as something beneath, so no backdrop is shown.
    if (!tree) return true;
    const xcb_window_t *children = xcb_query_tree_children(tree.get()); // bottom to top
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> below;
    // The root's children come bottom to top, so each entry before `top` lies below it; if `top`
    // is not among them, every child is asked about. All requests go out before any reply is read.
    for (int i = 0; i < count && children[i] != top; ++i)
        below.emplace_back(xcb_get_window_attributes(c, children[i]), xcb_get_geometry(c, children[i]));
    std::vector<xcb_window_t> overlapping;
    for (size_t i = 0; i < below.size(); ++i) {
        auto attributes = reply(xcb_get_window_attributes_reply(c, below[i].first, nullptr));
        auto geometry = reply(xcb_get_geometry_reply(c, below[i].second, nullptr));
        if (!attributes || !geometry || attributes->map_state != XCB_MAP_STATE_VIEWABLE ||
            attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        // The reported x and y are the outer corner, while width and height leave out the border:
        // a 100 × 50 window with a 2-pixel border covers 104 × 54.
        const int border = geometry->border_width;
        if (QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border)
                .intersects(area))
            overlapping.push_back(children[i]);
    }
    if (overlapping.empty()) return false;
    // The atoms are looked up only once some window overlaps, so the usual case of nothing beneath
    // costs no further round trips.
    const xcb_atom_t type = internAtom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktop = internAtom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    return !std::all_of(overlapping.begin(), overlapping.end(),
                        [&](xcb_window_t w) { return isDesktopWindow(c, w, type, desktop); });
}

// `area` of a 24- or 32-bit pixmap, or a null image.
QImage pixmapArea(xcb_connection_t *c, xcb_pixmap_t pixmap, const QRect &area) {
    auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, pixmap), nullptr));
    // Depths other than 24 and 32 and an area not wholly inside the pixmap give a null image, so a
    // window reaching past the wallpaper gets no backdrop.
    if (!geometry || (geometry->depth != 24 && geometry->depth != 32) ||
        !QRect(0, 0, geometry->width, geometry->height).contains(area))
        return {};
    auto image = reply(xcb_get_image_reply(c,
                                           xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, int16_t(area.x()),
                                                         int16_t(area.y()), uint16_t(area.width()),
                                                         uint16_t(area.height()), ~0u),
                                           nullptr));
    // The copy below reads 4 bytes a pixel, rows packed back to back; a reply shorter than that
    // gives a null image.
    const qsizetype bytes = qsizetype(area.width()) * area.height() * 4;
    if (!image || xcb_get_image_data_length(image.get()) < bytes) return {};
    QImage result(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(result.scanLine(y), xcb_get_image_data(image.get()) + qsizetype(y) * area.width() * 4,
                    size_t(area.width()) * 4);
    return result;
}

} // namespace
#endif

DesktopBackdrop *DesktopBackdrop::of(QWidget *window) {
    // Only direct children are searched, so repeated calls for the same window return the same
    // object, which the window owns as its parent.
    if (auto *backdrop = window->findChild<DesktopBackdrop *>(QString(), Qt::FindDirectChildrenOnly)) return backdrop;
    return new DesktopBackdrop(window);
}

DesktopBackdrop::DesktopBackdrop(QWidget *window) : QObject(window), m_window(window) {
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &DesktopBackdrop::refresh);
    window->installEventFilter(this);
    // A compositor running means inactive. As m_active starts false, the first call below does
    // nothing when a compositor already runs.
    connect(CompositingWatch::instance(), &CompositingWatch::changed, this,
            [this](bool composited) { setActive(!composited); });
    setActive(!CompositingWatch::instance()->active());
}

DesktopBackdrop::~DesktopBackdrop() {
    if (m_subscribed && qGuiApp) qGuiApp->removeNativeEventFilter(this);
}

void DesktopBackdrop::setActive(bool active) {
    // A repeated state changes nothing, so the X subscription below is made at most once.
    if (active == m_active) return;
    m_active = active;
    if (!active) {
        // Going inactive drops the image (emitting changed() if there was one) but keeps the
        // native filter installed.
        setImage({});
        return;
    }
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    if (c && !m_subscribed) {
        // Hear windows map, move and go on the root, and the wallpaper change, adding to what
        // the root's events already tell this connection (Qt's own choice stays).
        const xcb_window_t root = rootOf(c);
        auto attributes = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr));
        // Setting the event mask replaces this connection's selection on the root, so the current
        // one is read and kept in the new mask.
        const uint32_t mask = (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                              XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c);
        // The name is not created when missing; a server that has never had it gives
        // XCB_ATOM_NONE, and wallpaperOf() then reports none.
        m_wallpaperAtom = internAtom(c, "_XROOTPMAP_ID");
        qGuiApp->installNativeEventFilter(this);
        m_subscribed = true;
    }
#endif
    // The first look happens on the next pass of the event loop; without X11 it only clears the
    // image.
    m_refresh.start();
}

QImage DesktopBackdrop::under(const QWidget *widget) const {
    // Null image, a window already destroyed or a null widget all give a null image.
    if (m_image.isNull() || !m_window || !widget) return {};
    const qreal ratio = m_image.devicePixelRatio();
    const QPoint offset = widget->mapTo(m_window, QPoint(0, 0));
    // Logical positions become device pixels: at ratio 2, a widget at (10, 5) of 30 × 20 takes the
    // area (20, 10, 60, 40).
    const QRect area(qRound(offset.x() * ratio), qRound(offset.y() * ratio), qRound(widget->width() * ratio),
                     qRound(widget->height() * ratio));
    // A widget reaching outside the window's image gets nothing, not a clipped piece.
    if (!m_image.rect().contains(area)) return {};
    QImage part = m_image.copy(area);
    // Set so the piece painted at the widget's logical size maps one device pixel to one.
    part.setDevicePixelRatio(ratio);
    return part;
}

bool DesktopBackdrop::eventFilter(QObject *watched, QEvent *event) {
    // Only events of the window itself count, and the filter never consumes them.
    if (m_active && watched == m_window &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show ||
         event->type() == QEvent::ScreenChangeInternal))
        m_refresh.start();
    return false;
}

bool DesktopBackdrop::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) {
#ifdef MIZZPET_HAVE_XCB
    if (!m_active || eventType != "xcb_generic_event_t") return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit of response_type marks events sent by another client; masking it lets those
    // count like the server's own.
    switch (event->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
        m_refresh.start();
        break;
    case XCB_PROPERTY_NOTIFY:
        // Other property changes on the root are ignored.
        if (reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == m_wallpaperAtom) m_refresh.start();
        break;
    default:
        break;
    }
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false; // Qt follows the same events
}

void DesktopBackdrop::refresh() {
#ifdef MIZZPET_HAVE_XCB
    xcb_connection_t *c = x11Connection();
    // Any missing piece (inactive, no X connection, hidden window, no native window) clears the
    // image instead.
    if (!m_active || !c || !m_window || !m_window->isVisible() || !m_window->windowHandle()) return setImage({});
    const xcb_window_t root = rootOf(c);
    const xcb_window_t top = topLevelOf(c, xcb_window_t(m_window->winId()), root);
    // `top` is the frame used for stacking, while the client window's own size and root position
    // give the area looked at.
    const xcb_window_t own = xcb_window_t(m_window->winId());
    auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, own), nullptr));
    auto place = reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, own, root, 0, 0), nullptr));
    if (top == XCB_NONE || !geometry || !place) return setImage({});
    // Root coordinates, in the native window's device pixels.
    const QRect area(place->dst_x, place->dst_y, geometry->width, geometry->height);
    const xcb_pixmap_t wallpaper = wallpaperOf(c, root, m_wallpaperAtom);
    if (wallpaper == XCB_NONE || windowBeneath(c, root, top, area)) return setImage({});
    QImage image = pixmapArea(c, wallpaper, area);
    image.setDevicePixelRatio(m_window->devicePixelRatioF());
    setImage(std::move(image));
#else
    setImage({});
#endif
}

void DesktopBackdrop::setImage(QImage image) {
    // Two null images count as equal whatever their ratio, so repeated failures emit nothing.
    if (image.isNull() && m_image.isNull()) return;
    // The ratio is compared as well, so a change of scale alone still emits changed().
    if (image == m_image && image.devicePixelRatio() == m_image.devicePixelRatio()) return;
    m_image = std::move(image);
    Q_EMIT changed();
}
