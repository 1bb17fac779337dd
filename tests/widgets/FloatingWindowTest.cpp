#include "widgets/FloatingWindow.h"

#include <QAction>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(FloatingWindow, CornerOriginTable) {
    struct Row {
        QRect available;
        QPoint origin;
    };
    // Panel 124, 28 from the right edge, 32 above the bottom edge.
    for (const Row &row : {
             Row{FloatingWindow::fallbackAvailableGeometry(), {1048, 644}}, Row{{0, 0, 1280, 800}, {1128, 644}},
             Row{{0, 27, 1366, 741}, {1214, 612}},        // top panel takes 27 rows
             Row{{1920, 0, 2560, 1400}, {4328, 1244}},    // second monitor to the right
             Row{{-1280, -200, 1280, 1024}, {-152, 668}}, // monitor left of and above the primary
             Row{{0, 0, 1707, 1067}, {1555, 911}},        // 1.5× scaled 2560 × 1600, in logical pixels
         }) {
        EXPECT_EQ(FloatingWindow::cornerOrigin(row.available, 124, 28, 32), row.origin)
            << row.available.x() << "," << row.available.y() << " " << row.available.width() << "×"
            << row.available.height();
    }
}

TEST(FloatingWindow, FallbackIs1200By800AtOrigin) {
    EXPECT_EQ(FloatingWindow::fallbackAvailableGeometry(), QRect(0, 0, 1200, 800));
    EXPECT_EQ(FloatingWindow::availableGeometry(nullptr), QRect(0, 0, 1200, 800));
}

TEST(FloatingWindow, PanelFlagsFloatWithoutFocusOrTaskbarEntry) {
    QWidget window;
    FloatingWindow::makeFloatingPanel(&window);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(window.windowType(), Qt::Tool); // no taskbar entry
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
}

TEST(FloatingWindow, OpaqueRegionKeepsOnlyPixelsAboveTheThreshold) {
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 9; ++x) image.setPixelColor(x, y, QColor(10, 20, 30));
    image.setPixelColor(15, 7, QColor(0, 0, 0, 30)); // a faint shadow pixel stays out
    image.setPixelColor(12, 7, QColor(0, 0, 0, 200));
    const QRegion region = FloatingWindow::opaqueRegion(image);
    EXPECT_TRUE((region ^ (QRegion(3, 2, 6, 3) + QRegion(12, 7, 1, 1))).isEmpty());

    image.setDevicePixelRatio(2); // logical coordinates for a HiDPI frame
    EXPECT_EQ(FloatingWindow::opaqueRegion(image, 128).boundingRect(), QRect(1, 1, 6, 3));
    EXPECT_TRUE(FloatingWindow::opaqueRegion(QImage()).isEmpty());
}

TEST(FloatingWindow, MakeSolidShowsEachPaintedPixelInItsOwnColour) {
    struct Case {
        QRgb premultiplied, solid;
    };
    const Case cases[] = {
        {qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},             // clear stays clear
        {qRgba(64, 32, 0, 128), qRgba(128, 64, 0, 255)},    // a soft edge: its colour, not a darker one
        {qRgba(10, 10, 10, 10), qRgba(255, 255, 255, 255)}, // a faint white pixel
        {qRgba(20, 40, 60, 255), qRgba(20, 40, 60, 255)},   // solid ones are kept as they are
    };
    QImage image(int(std::size(cases)), 1, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < image.width(); ++x) reinterpret_cast<QRgb *>(image.scanLine(0))[x] = cases[x].premultiplied;
    FloatingWindow::makeSolid(image);
    for (int x = 0; x < image.width(); ++x) {
        const QRgb solid = reinterpret_cast<const QRgb *>(image.constScanLine(0))[x];
        EXPECT_NEAR(qRed(solid), qRed(cases[x].solid), 1) << x;
        EXPECT_NEAR(qGreen(solid), qGreen(cases[x].solid), 1) << x;
        EXPECT_NEAR(qBlue(solid), qBlue(cases[x].solid), 1) << x;
        EXPECT_EQ(qAlpha(solid), qAlpha(cases[x].solid)) << x;
    }
}

TEST(FloatingWindow, MaskStillFitsWhileEdgesStayBetweenThresholds) {
    QImage image(4, 1, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](std::initializer_list<int> alphas) {
        int x = 0;
        for (int a : alphas) image.setPixelColor(x++, 0, QColor(0, 0, 0, a));
    };
    paint({255, 200, 100, 0});
    const std::vector<quint8> mask = FloatingWindow::alphaMask(image);
    EXPECT_EQ(mask, (std::vector<quint8>{1, 1, 0, 0}));
    struct Row {
        std::initializer_list<int> alphas;
        bool fits;
    };
    for (const Row &row : {Row{{255, 150, 150, 0}, true},  // edges drifted but stay between 64 and 192
                           Row{{255, 60, 100, 0}, false},  // a masked pixel nearly transparent: it would show dark
                           Row{{255, 200, 200, 0}, false}, // an unmasked pixel now solid: it would be cut off
                           Row{{255, 255, 191, 63}, true}}) {
        paint(row.alphas);
        EXPECT_EQ(FloatingWindow::maskStillFits(image, mask), row.fits);
    }
    EXPECT_FALSE(FloatingWindow::maskStillFits(image, {1, 1}));
}

TEST(FloatingWindow, ApplicationShortcutsAreAddedOnce) {
    QWidget first, second;
    QAction quit(QStringLiteral("Quit")), silent(QStringLiteral("No key"));
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    FloatingWindow::addApplicationShortcuts(&first, {&quit, &silent});
    FloatingWindow::addApplicationShortcuts(&first, {&quit});
    FloatingWindow::addApplicationShortcuts(&second, {&quit});
    EXPECT_EQ(first.actions(), QList<QAction *>{&quit});
    EXPECT_EQ(second.actions(), QList<QAction *>{&quit});
    EXPECT_EQ(quit.shortcutContext(), Qt::ApplicationShortcut);
}

TEST(FloatingWindow, CompositingIsAssumedOffX11) {
    // Tests run on the offscreen platform, which shows alpha as it is.
    EXPECT_TRUE(FloatingWindow::compositingActive());
}

} // namespace
