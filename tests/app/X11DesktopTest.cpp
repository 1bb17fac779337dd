// Starts the real program on a private Xvfb display, where no compositor runs, and reads the
// pet window back from the X server: it must be cut to the cat so the desktop shows around it.
#ifdef MIZZPET_HAVE_XCB
#include "support/ChildEnvironment.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace {

struct PetWindow {
    xcb_window_t id = XCB_NONE;
    std::vector<xcb_rectangle_t> shape;
};

// The mapped 124 × 124 top-level window and its bounding shape; no window manager runs, so
// top-level windows are the root's children.
PetWindow findPetWindow(xcb_connection_t *c) {
    PetWindow pet;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (!tree) return pet;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && pet.id == XCB_NONE; ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE && geometry->width == 124 &&
            geometry->height == 124) {
            xcb_shape_get_rectangles_reply_t *rects = xcb_shape_get_rectangles_reply(
                c, xcb_shape_get_rectangles(c, children[i], XCB_SHAPE_SK_BOUNDING), nullptr);
            if (rects) {
                const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(rects);
                pet.shape.assign(r, r + xcb_shape_get_rectangles_rectangles_length(rects));
                pet.id = children[i];
                std::free(rects);
            }
        }
        std::free(attributes);
        std::free(geometry);
    }
    std::free(tree);
    return pet;
}

bool shapeContains(const std::vector<xcb_rectangle_t> &shape, int x, int y) {
    for (const xcb_rectangle_t &r : shape)
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) return true;
    return false;
}

} // namespace

TEST(X11Desktop, PetWindowIsCutToTheCatWithoutACompositor) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    QProcess xvfb;
    // -displayfd 1: the server picks a free display and writes its number on standard output.
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
    ASSERT_TRUE(xvfb.waitForStarted(10000));
    QByteArray number;
    QDeadlineTimer started(20000);
    while (!number.contains('\n') && !started.hasExpired() && xvfb.state() == QProcess::Running) {
        xvfb.waitForReadyRead(100);
        number += xvfb.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb did not report its display";
    const QByteArray display = ":" + number.trimmed();

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess app;
    QProcessEnvironment env = isolatedEnvironment(home);
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(MIZZPET_BINARY_DIR "/mizzpet"), {});
    ASSERT_TRUE(app.waitForStarted(10000));

    xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    PetWindow pet;
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && app.state() == QProcess::Running) {
        pet = findPetWindow(c);
        if (pet.shape.size() > 1) break; // shown and cut
        QThread::msleep(100);
    }
    xcb_disconnect(c);
    app.terminate();
    app.waitForFinished(10000);
    xvfb.terminate();
    xvfb.waitForFinished(10000);

    ASSERT_NE(pet.id, xcb_window_t(XCB_NONE)) << "no pet window appeared";
    // Rows of the cat rather than the one rectangle of an uncut window.
    EXPECT_GT(pet.shape.size(), 20u);
    EXPECT_TRUE(shapeContains(pet.shape, 60, 70));   // the body
    EXPECT_FALSE(shapeContains(pet.shape, 1, 1));    // the empty corners around it
    EXPECT_FALSE(shapeContains(pet.shape, 122, 2));
    EXPECT_FALSE(shapeContains(pet.shape, 61, 113)); // the shadow under the body is too faint to keep
}
#endif
