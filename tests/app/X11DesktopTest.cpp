// Starts the real program on a private Xvfb display and reads its windows back from the X
// server: without a compositor they must be cut to what they paint so the desktop shows around
// them; with one (xcompmgr) clear pixels must show the desktop and let clicks through.
#ifdef MIZZPET_HAVE_XCB
#include "TestPaths.h"
#include "support/ChildEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#ifdef MIZZPET_HAVE_XTEST
#include <xcb/xtest.h>
#endif

namespace {

struct Window {
    xcb_window_t id = XCB_NONE;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<xcb_rectangle_t> shape, input;
};

std::vector<xcb_rectangle_t> shapeOf(xcb_connection_t *c, xcb_window_t id, xcb_shape_kind_t kind) {
    std::vector<xcb_rectangle_t> shape;
    xcb_shape_get_rectangles_reply_t *rects =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, id, kind), nullptr);
    if (rects) {
        const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(rects);
        shape.assign(r, r + xcb_shape_get_rectangles_rectangles_length(rects));
        std::free(rects);
    }
    return shape;
}

// The mapped top-level window of `width` × `height` with its bounding and input shapes; no
// window manager runs, so top-level windows are the root's children.
std::optional<Window> findWindow(xcb_connection_t *c, int width, int height) {
    std::optional<Window> found;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (!tree) return found;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry->width == width &&
            geometry->height == height) {
            found = Window{children[i],
                           geometry->x,
                           geometry->y,
                           width,
                           height,
                           shapeOf(c, children[i], XCB_SHAPE_SK_BOUNDING),
                           shapeOf(c, children[i], XCB_SHAPE_SK_INPUT)};
        }
        std::free(attributes);
        std::free(geometry);
    }
    std::free(tree);
    return found;
}

bool shapeContains(const std::vector<xcb_rectangle_t> &shape, int x, int y) {
    for (const xcb_rectangle_t &r : shape)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

bool sameRectangles(const std::vector<xcb_rectangle_t> &a, const std::vector<xcb_rectangle_t> &b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const xcb_rectangle_t &l, const xcb_rectangle_t &r) {
        return l.x == r.x && l.y == r.y && l.width == r.width && l.height == r.height;
    });
}

// What the screen shows at (x, y), as 0xRRGGBB. The area read reaches past the point: an area
// that lies inside one window can come back as that window's own pixels rather than the
// screen's under a compositor.
uint32_t screenPixel(xcb_connection_t *c, int x, int y) {
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int left = std::max(0, x - 30), top = std::max(0, y - 30);
    const int width = std::min(int(screen->width_in_pixels) - left, 60);
    const int height = std::min(int(screen->height_in_pixels) - top, 60);
    xcb_get_image_reply_t *image =
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(left), int16_t(top),
                                          uint16_t(width), uint16_t(height), ~0u),
                            nullptr);
    if (!image) return 0xFFFFFFFF;
    uint32_t pixel;
    std::memcpy(&pixel, xcb_get_image_data(image) + ((y - top) * width + (x - left)) * 4, 4);
    std::free(image);
    return pixel & 0xFFFFFF;
}

std::optional<uint32_t> cardinalProperty(xcb_connection_t *c, xcb_window_t id, const char *name) {
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr);
    std::optional<uint32_t> value;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t *property =
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (property && property->format == 32 && xcb_get_property_value_length(property) == 4)
            value = *static_cast<const uint32_t *>(xcb_get_property_value(property));
        std::free(property);
    }
    std::free(atom);
    return value;
}

// Polls `done` every 100 ms for up to `ms`.
bool waitFor(const std::function<bool()> &done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (done()) return true;
        QThread::msleep(100);
    }
    return done();
}

// A private X server, optionally a compositor on it, and the program on top.
class X11Desktop : public ::testing::Test {
protected:
    void TearDown() override {
        if (c) xcb_disconnect(c);
        for (QProcess *process : {&app, &compositor, &xvfb}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            process->waitForFinished(10000);
        }
    }

    // False (and the test skipped or failed) when the display does not come up.
    bool startDisplay() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) return false;
        // -displayfd 1: the server picks a free display and writes its number on standard output.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("800x600x24"), QStringLiteral("-wr"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")}); // -wr: a white desktop, unlike black unpainted pixels
        if (!xvfb.waitForStarted(10000)) return false;
        QByteArray number;
        QDeadlineTimer started(20000);
        while (!number.contains('\n') && !started.hasExpired() && xvfb.state() == QProcess::Running) {
            xvfb.waitForReadyRead(100);
            number += xvfb.readAllStandardOutput();
        }
        if (!number.contains('\n')) return false;
        display = ":" + number.trimmed();
        c = xcb_connect(display.constData(), nullptr);
        return xcb_connection_has_error(c) == 0;
    }

    // Starts xcompmgr with its own shadows and waits until it owns the compositing selection.
    bool startCompositor() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        compositor.setProcessEnvironment(env);
        compositor.start(QStringLiteral("xcompmgr"), {QStringLiteral("-c")});
        if (!compositor.waitForStarted(10000)) return false;
        const char *name = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t selection = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(atom);
        return waitFor(
            [&] {
                xcb_get_selection_owner_reply_t *owner =
                    xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
                const bool owned = owner && owner->owner != XCB_NONE;
                std::free(owner);
                return owned;
            },
            10000);
    }

    bool startApp() {
        if (!home.isValid()) return false;
        QProcessEnvironment env = isolatedEnvironment(home);
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Its own runtime folder: later launches find this cat and no other.
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        appEnvironment = env;
        app.setProcessEnvironment(env);
        app.start(QStringLiteral(MIZZPET_BINARY_DIR "/mizzpet"), {});
        return app.waitForStarted(10000);
    }

    // The window of that size once it is shown and cut (more than the one rectangle of an
    // uncut window).
    std::optional<Window> shapedWindow(int width, int height) {
        std::optional<Window> window;
        waitFor(
            [&] {
                window = findWindow(c, width, height);
                return app.state() == QProcess::Running && window && window->shape.size() > 1 &&
                       window->input.size() > 1;
            },
            20000);
        return window;
    }

    // A pixel of bare desktop, far from both windows.
    uint32_t desktop() { return screenPixel(c, 5, 595); }

    // A wallpaper of one colour, published as desktops do: a pixmap named on the root
    // (_XROOTPMAP_ID) and shown as its background. It lives as long as the test's connection.
    void setWallpaper(uint32_t rgb) {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, screen->root_depth, pixmap, screen->root, screen->width_in_pixels,
                          screen->height_in_pixels);
        const xcb_gcontext_t gc = xcb_generate_id(c);
        xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, &rgb);
        const xcb_rectangle_t all{0, 0, screen->width_in_pixels, screen->height_in_pixels};
        xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
        const char *name = "_XROOTPMAP_ID";
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        ASSERT_TRUE(atom);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen->root, atom->atom, XCB_ATOM_PIXMAP, 32, 1, &pixmap);
        std::free(atom);
        xcb_change_window_attributes(c, screen->root, XCB_CW_BACK_PIXMAP, &pixmap);
        xcb_clear_area(c, 0, screen->root, 0, 0, 0, 0);
        xcb_flush(c);
    }

    // Pixels of the window's cut edge (kept, beside one cut away) whose red stands out over
    // their blue: the sky-blue cat and the grey-edged bubble have none of their own, so these
    // show a red desktop blended in.
    int reddishEdge(int width, int height) {
        const std::optional<Window> w = findWindow(c, width, height);
        if (!w) return -1;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_get_image_reply_t *image =
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, int16_t(w->x),
                                              int16_t(w->y), uint16_t(width), uint16_t(height), ~0u),
                                nullptr);
        if (!image) return -1;
        const uint8_t *data = xcb_get_image_data(image);
        int reddish = 0;
        for (int y = 1; y < height - 1; ++y)
            for (int x = 1; x < width - 1; ++x) {
                if (!shapeContains(w->shape, x, y) ||
                    (shapeContains(w->shape, x - 1, y) && shapeContains(w->shape, x + 1, y) &&
                     shapeContains(w->shape, x, y - 1) && shapeContains(w->shape, x, y + 1)))
                    continue;
                const uint8_t *pixel = data + (y * width + x) * 4; // B, G, R, X
                if (pixel[2] > pixel[0] + 30) ++reddish;
            }
        std::free(image);
        return reddish;
    }

    QProcess xvfb, compositor, app;
    QProcessEnvironment appEnvironment;
    QTemporaryDir home;
    QByteArray display;
    xcb_connection_t *c = nullptr;
};

constexpr int petSide = 124, chatWidth = 430, chatHeight = 420;

TEST_F(X11Desktop, WindowsAreCutToWhatTheyPaintWithoutACompositor) {
    if (!startDisplay()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    ASSERT_TRUE(startApp());
    const std::optional<Window> pet = shapedWindow(petSide, petSide);
    ASSERT_TRUE(pet) << "no pet window appeared";
    // Rows of the cat rather than the one rectangle of an uncut window.
    EXPECT_GT(pet->shape.size(), 20u);
    EXPECT_TRUE(shapeContains(pet->shape, 60, 70)); // the body
    EXPECT_FALSE(shapeContains(pet->shape, 1, 1));  // the empty corners around it
    EXPECT_FALSE(shapeContains(pet->shape, 122, 2));
    EXPECT_FALSE(shapeContains(pet->shape, 61, 113)); // the shadow under the body is too faint to keep

    // The chat opens by itself, cut to its bubble: its corners show the desktop, not black.
    const std::optional<Window> chat = shapedWindow(chatWidth, chatHeight);
    ASSERT_TRUE(chat) << "no chat window appeared";
    EXPECT_TRUE(shapeContains(chat->shape, chatWidth / 2, chatHeight / 2));
    const uint32_t bare = desktop();
    for (const auto &[x, y] :
         {std::pair{2, 2}, {chatWidth - 3, 2}, {2, chatHeight - 3}, {chatWidth - 3, chatHeight - 3}})
        EXPECT_EQ(screenPixel(c, chat->x + x, chat->y + y), bare) << "corner " << x << "," << y;
    EXPECT_TRUE(
        waitFor([&] { return screenPixel(c, chat->x + chatWidth / 2, chat->y + chatHeight / 2) != bare; }, 5000));
}

TEST_F(X11Desktop, SoftEdgesBlendIntoTheWallpaperWithoutACompositor) {
    if (!startDisplay()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    setWallpaper(0xFF0000);
    ASSERT_TRUE(startApp());
    ASSERT_TRUE(shapedWindow(petSide, petSide)) << "no pet window appeared";
    ASSERT_TRUE(shapedWindow(chatWidth, chatHeight)) << "no chat window appeared";
    EXPECT_TRUE(waitFor([&] { return reddishEdge(petSide, petSide) > 20; }, 10000));
    EXPECT_TRUE(waitFor([&] { return reddishEdge(chatWidth, chatHeight) > 20; }, 10000));

    // Windows beneath them, at the bottom of the stack: the desktop's own window draws the
    // wallpaper; what any other shows under them is not known, so their edges are solid there.
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto windowBeneath = [&](bool desktopType) {
        const xcb_window_t id = xcb_generate_id(c);
        const uint32_t white = screen->white_pixel;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, id, screen->root, 0, 0, screen->width_in_pixels,
                          screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, &white);
        if (desktopType) {
            const auto atom = [&](const char *name) {
                xcb_intern_atom_reply_t *r =
                    xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
                const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
                std::free(r);
                return a;
            };
            const xcb_atom_t desktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                                &desktop);
        }
        const uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c, id, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_map_window(c, id);
        xcb_flush(c);
        return id;
    };
    windowBeneath(true);
    const xcb_window_t other = windowBeneath(false);
    EXPECT_TRUE(waitFor([&] { return reddishEdge(petSide, petSide) == 0; }, 10000));
    EXPECT_TRUE(waitFor([&] { return reddishEdge(chatWidth, chatHeight) == 0; }, 10000));
    xcb_unmap_window(c, other);
    xcb_flush(c);
    EXPECT_TRUE(waitFor([&] { return reddishEdge(petSide, petSide) > 20; }, 10000));
}

TEST_F(X11Desktop, ClearPixelsShowTheDesktopAndLetClicksThroughUnderACompositor) {
    if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
        GTEST_SKIP() << "xcompmgr is not installed";
    if (!startDisplay()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    ASSERT_TRUE(startCompositor()) << "xcompmgr did not take the display";
    ASSERT_TRUE(startApp());
    const std::optional<Window> pet = shapedWindow(petSide, petSide);
    ASSERT_TRUE(pet) << "no pet window appeared";
    // Clicks land on the cat only; its soft shadow stays painted.
    EXPECT_TRUE(shapeContains(pet->input, 60, 70));
    EXPECT_FALSE(shapeContains(pet->input, 1, 1));
    EXPECT_FALSE(shapeContains(pet->input, 122, 2));
    EXPECT_TRUE(shapeContains(pet->shape, 61, 113));
    // One shape holds the whole animation: it is not sent again for every frame.
    QThread::msleep(700);
    const std::optional<Window> later = findWindow(c, petSide, petSide);
    ASSERT_TRUE(later);
    EXPECT_TRUE(sameRectangles(later->input, pet->input));
    const std::optional<Window> chat = shapedWindow(chatWidth, chatHeight);
    ASSERT_TRUE(chat) << "no chat window appeared";
    EXPECT_FALSE(shapeContains(chat->input, 1, 1));
    for (const auto &[x, y] :
         {std::pair{2, 2}, {chatWidth - 3, 2}, {2, chatHeight - 3}, {chatWidth - 3, chatHeight - 3}})
        EXPECT_TRUE(waitFor([&] { return screenPixel(c, chat->x + x, chat->y + y) == desktop(); }, 3000))
            << "chat corner " << x << "," << y;

    // picom and compton are asked to leave both windows without a shadow of their own.
    EXPECT_EQ(cardinalProperty(c, pet->id, "_COMPTON_SHADOW"), std::optional<uint32_t>(0));
    EXPECT_EQ(cardinalProperty(c, chat->id, "_COMPTON_SHADOW"), std::optional<uint32_t>(0));

    // The cat itself is painted over the desktop, and its clear corners show the desktop: no box
    // of the compositor's shadow (xcompmgr takes the shape a window has when it maps).
    EXPECT_TRUE(waitFor([&] { return screenPixel(c, pet->x + 60, pet->y + 70) != desktop(); }, 5000));
    for (const auto &[x, y] : {std::pair{2, 2}, {petSide - 3, 2}, {2, petSide - 3}, {petSide - 3, petSide - 3}})
        EXPECT_TRUE(waitFor([&] { return screenPixel(c, pet->x + x, pet->y + y) == desktop(); }, 3000))
            << "pet corner " << x << "," << y;

#ifdef MIZZPET_HAVE_XTEST
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto click = [&](int x, int y) {
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen->root, int16_t(x), int16_t(y), 0);
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    };
    const auto chatShown = [&] { return findWindow(c, chatWidth, chatHeight).has_value(); };
    // A click on the cat closes the chat that opened by itself...
    click(pet->x + 60, pet->y + 70);
    ASSERT_TRUE(waitFor([&] { return !chatShown(); }, 5000)) << "a click on the cat did not reach it";
    QThread::msleep(600); // apart from the next click, so the two are not a double click
    // ...one on a clear corner goes past the pet and opens nothing...
    click(pet->x + 1, pet->y + 1);
    EXPECT_FALSE(waitFor(chatShown, 1500)) << "a click beside the cat opened the chat";
    // ...and another on the cat opens it again.
    click(pet->x + 60, pet->y + 70);
    EXPECT_TRUE(waitFor(chatShown, 5000));
#endif
}

#ifdef MIZZPET_HAVE_XTEST
// The first keycode that types `keysym` on the server's keyboard.
xcb_keycode_t keycodeOf(xcb_connection_t *c, xcb_keysym_t keysym) {
    const xcb_setup_t *setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *reply =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr);
    xcb_keycode_t found = 0;
    if (!reply) return found;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
    for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i)
        if (syms[i] == keysym) found = xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
    std::free(reply);
    return found;
}

// Ctrl+Alt+Space from anywhere and `mizzpet --toggle-chat` both close the open chat and open it again.
TEST_F(X11Desktop, TheChatKeyAndToggleChatShowAndHideTheChat) {
    if (!startDisplay()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    ASSERT_TRUE(startApp());
    const auto chatShown = [&] { return findWindow(c, chatWidth, chatHeight).has_value(); };
    ASSERT_TRUE(waitFor(chatShown, 20000)) << "the chat did not open by itself";

    const xcb_keycode_t control = keycodeOf(c, 0xffe3), alt = keycodeOf(c, 0xffe9), space = keycodeOf(c, 0x20);
    ASSERT_TRUE(control && alt && space);
    const auto chord = [&] {
        for (xcb_keycode_t key : {control, alt, space})
            xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (xcb_keycode_t key : {space, alt, control})
            xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    };
    chord();
    EXPECT_TRUE(waitFor([&] { return !chatShown(); }, 5000)) << "Ctrl+Alt+Space did not close the chat";
    chord();
    EXPECT_TRUE(waitFor(chatShown, 5000)) << "Ctrl+Alt+Space did not open the chat";

    const auto toggle = [&] {
        QProcess launch;
        launch.setProcessEnvironment(appEnvironment);
        launch.start(QStringLiteral(MIZZPET_BINARY_DIR "/mizzpet"), {QStringLiteral("--toggle-chat")});
        return launch.waitForFinished(20000) && launch.exitCode() == 0;
    };
    ASSERT_TRUE(toggle());
    EXPECT_TRUE(waitFor([&] { return !chatShown(); }, 5000)) << "--toggle-chat did not close the chat";
    ASSERT_TRUE(toggle());
    EXPECT_TRUE(waitFor(chatShown, 5000)) << "--toggle-chat did not open the chat";
    EXPECT_EQ(app.state(), QProcess::Running);
}

// The window that has the keyboard.
xcb_window_t inputFocus(xcb_connection_t *c) {
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_NONE);
    std::free(reply);
    return focus;
}

// Whether the window asks the window manager for the keyboard (WM_HINTS input).
bool acceptsFocus(xcb_connection_t *c, xcb_window_t id) {
    xcb_get_property_reply_t *hints =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    bool accepts = true; // no hints: the window manager's default
    if (hints && hints->format == 32 && xcb_get_property_value_length(hints) >= 8) {
        const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(hints));
        if (values[0] & 1) accepts = values[1] != 0; // InputHint
    }
    std::free(hints);
    return accepts;
}

// The keyboard reaches the cat from the chat (Shift+Tab before the chat's first control) and
// leaves it with Escape; the pet window asks for the keyboard only meanwhile.
TEST_F(X11Desktop, TheKeyboardReachesTheCatAndLeavesIt) {
    if (!startDisplay()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    ASSERT_TRUE(startApp());
    std::optional<Window> chat;
    ASSERT_TRUE(waitFor([&] { return (chat = findWindow(c, chatWidth, chatHeight)).has_value(); }, 20000));
    const std::optional<Window> pet = shapedWindow(petSide, petSide);
    ASSERT_TRUE(pet) << "no pet window appeared";
    ASSERT_TRUE(waitFor([&] { return inputFocus(c) == chat->id; }, 10000)) << "the chat did not take the keyboard";
    EXPECT_FALSE(acceptsFocus(c, pet->id));

    const xcb_keycode_t shift = keycodeOf(c, 0xffe1), tab = keycodeOf(c, 0xff09), escape = keycodeOf(c, 0xff1b);
    ASSERT_TRUE(shift && tab && escape);
    const auto press = [&](std::initializer_list<xcb_keycode_t> keys) {
        for (xcb_keycode_t key : keys) xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            xcb_test_fake_input(c, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
    };
    // From the message field: the conversation, ×, then the cat.
    for (int i = 0; i < 3; ++i) press({shift, tab});
    EXPECT_TRUE(waitFor([&] { return inputFocus(c) == pet->id; }, 10000)) << "Shift+Tab did not reach the cat";
    EXPECT_TRUE(acceptsFocus(c, pet->id));

    press({escape});
    EXPECT_TRUE(waitFor([&] { return inputFocus(c) == chat->id; }, 10000)) << "Escape did not go back to the chat";
    EXPECT_TRUE(waitFor([&] { return !acceptsFocus(c, pet->id); }, 10000));
    EXPECT_EQ(app.state(), QProcess::Running);
}
#endif

TEST_F(X11Desktop, CompositorStartingAndStoppingIsFollowed) {
    if (QStandardPaths::findExecutable(QStringLiteral("xcompmgr")).isEmpty())
        GTEST_SKIP() << "xcompmgr is not installed";
    if (!startDisplay()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    ASSERT_TRUE(startApp());
    const std::optional<Window> pet = shapedWindow(petSide, petSide);
    ASSERT_TRUE(pet) << "no pet window appeared";
    // The soft shadow under the cat is kept only where a compositor blends it.
    const auto keepsShadow = [&] {
        const std::optional<Window> now = findWindow(c, petSide, petSide);
        return now && shapeContains(now->shape, 61, 113);
    };
    EXPECT_FALSE(keepsShadow());
    ASSERT_TRUE(startCompositor()) << "xcompmgr did not take the display";
    EXPECT_TRUE(waitFor(keepsShadow, 5000)) << "the pet did not notice the compositor";
    for (const auto &[x, y] : {std::pair{2, 2}, {petSide - 3, petSide - 3}})
        EXPECT_TRUE(waitFor([&] { return screenPixel(c, pet->x + x, pet->y + y) == desktop(); }, 5000))
            << "pet corner " << x << "," << y;
    compositor.terminate();
    ASSERT_TRUE(compositor.waitForFinished(10000));
    EXPECT_TRUE(waitFor([&] { return !keepsShadow(); }, 5000)) << "the pet did not notice the compositor leave";
}

} // namespace
#endif
