// The pet and the chat on a second screen and at a scale factor of 2. Screens are fixed when the
// application starts, so each case runs this test program again in a child process whose
// offscreen platform has the screens wanted; the child's checks run there (ScreensChild).
#include "app/AppDelegate.h"
#include "app/PetPanel.h"
#include "chat/ChatPanelController.h"
#include "chat/SpeechPanel.h"
#include "pet/PetPainter.h"
#include "pet/PetView.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// ---- Run in the child ---------------------------------------------------------------------

// The chat opened beside the pet at `petOrigin`.
QRect chatBeside(AppDelegate &delegate, QPoint petOrigin) {
    QWidget *chat = delegate.chatController()->window();
    chat->hide();
    delegate.panel()->move(petOrigin);
    delegate.showChat();
    return chat->frameGeometry();
}

TEST(ScreensChild, DISABLED_PetAndChatOnTheSecondScreen) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    QScreen *second = QGuiApplication::screens().at(1);
    ASSERT_NE(second, QGuiApplication::primaryScreen());
    const QRect area = second->availableGeometry();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    PetPanel *panel = delegate.panel();

    panel->placeOn(second);
    EXPECT_EQ(panel->frameGeometry(), QRect(area.x() + area.width() - 152, area.y() + area.height() - 156, 124, 124));
    EXPECT_EQ(QGuiApplication::screenAt(panel->frameGeometry().center()), second);

    // The chat stays on the pet's screen: above the pet, centred on it, or below it and pushed
    // inside the screen's edges when there is no room.
    struct Row {
        const char *where;
        QPoint pet;
        QPoint chat;
    };
    const int right = area.x() + area.width();
    const Row rows[] = {
        {"middle", {area.x() + 800, area.y() + 600}, {area.x() + 800 + 62 - 215, area.y() + 600 - 10 - 420}},
        {"bottom-right corner", panel->pos(), {right - 430, panel->y() - 430}},
        {"top-left corner", area.topLeft(), {area.x(), area.y() + 124 + 10}},
        {"just right of the first screen", {area.x() + 2, area.y() + 600}, {area.x(), area.y() + 600 - 430}},
    };
    for (const Row &row : rows) {
        const QRect chat = chatBeside(delegate, row.pet);
        EXPECT_EQ(chat.topLeft(), row.chat) << row.where;
        EXPECT_TRUE(area.contains(chat)) << row.where;
    }
}

// What the pet view paints for its window, at the window's device pixels.
QImage shown(PetView *view) { return view->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// `draw` on a clear image of 248 × 248 device pixels.
QImage expected(const std::function<void(QPainter &)> &draw) {
    QImage image(248, 248, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    draw(painter);
    return image;
}

TEST(ScreensChild, DISABLED_SharpAtScaleFactorTwo) {
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    const QRect area = screen->availableGeometry();
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    PetView *view = delegate.petView();
    view->setAnimating(false);
    PetPanel *panel = delegate.panel();

    // Placement counts points: the same corner as at scale 1, the chat above the pet.
    EXPECT_EQ(panel->frameGeometry(), QRect(area.x() + area.width() - 152, area.y() + area.height() - 156, 124, 124));
    const QRect chat = chatBeside(delegate, panel->pos());
    EXPECT_EQ(chat.topLeft(), QPoint(area.x() + area.width() - 430, panel->y() - 430));
    EXPECT_EQ(chat.size(), QSize(430, 420));

    // The window keeps the screen's pixels, and the cat is drawn at them: the smooth cat as
    // painted at twice the size, not a 124-point picture enlarged; the pixel cat with every pixel
    // taken from one sprite pixel.
    QCoreApplication::processEvents();
    const QPaintDevice *store = panel->backingStore()->paintDevice();
    EXPECT_EQ(QSize(store->width(), store->height()), QSize(248, 248));
    const PetMood mood = view->mood();
    using Style = PetAppearance::Style;
    const PetAppearance smooth(PetAppearance::Color::mint, {PetAppearance::Accessory::collar}, Style::smooth);
    view->setPetAppearance(smooth);
    const QImage smoothShown = shown(view);
    ASSERT_EQ(smoothShown.size(), QSize(248, 248));
    EXPECT_TRUE(smoothShown == expected([&](QPainter &g) { PetPainter::drawPet(g, view->phase(), mood, smooth); }));
    const QImage small = view->renderFrame(1.0);
    EXPECT_FALSE(smoothShown == expected([&](QPainter &g) {
                     g.setRenderHint(QPainter::SmoothPixmapTransform);
                     g.drawImage(QRectF(0, 0, 124, 124), small);
                 }));

    const PetAppearance pixel(PetAppearance::Color::peach, {PetAppearance::Accessory::bow}, Style::tamagotchi);
    view->setPetAppearance(pixel);
    EXPECT_TRUE(shown(view) == PetPainter::scaleSprite(PetPainter::renderPixelSprite(view->phase(), mood, pixel), 248));
}

// ---- The parent's cases -------------------------------------------------------------------

class Screens : public ::testing::Test {
protected:
    // Runs one ScreensChild case with `platform` as QT_QPA_PLATFORM and `extra` added to its
    // environment; true when it ran and passed.
    ::testing::AssertionResult child(const char *name, const QString &platform,
                                     const QList<QPair<QString, QString>> &extra = {}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        for (const auto &[key, value] : extra) env.insert(key, value);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_also_run_disabled_tests"),
                       QStringLiteral("--gtest_filter=ScreensChild.DISABLED_") + QString::fromLatin1(name)});
        if (!process.waitForFinished(60000)) return ::testing::AssertionFailure() << name << " did not finish";
        const QByteArray output = process.readAll();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            !output.contains("[  PASSED  ] 1 test"))
            return ::testing::AssertionFailure() << output.constData();
        return ::testing::AssertionSuccess();
    }

    // An offscreen platform with these screens (device pixels), the first one primary.
    QString offscreen(const QByteArray &screens) {
        const QString path = dir.filePath(QStringLiteral("screens.json"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return QString();
        file.write("{\"screens\": [" + screens + "]}");
        return QStringLiteral("offscreen:configfile=") + path;
    }

    QTemporaryDir dir;
};

TEST_F(Screens, PetAndChatPlaceThemselvesOnASecondScreen) {
    EXPECT_TRUE(child("PetAndChatOnTheSecondScreen",
                      offscreen(R"({"name": "left", "x": 0, "y": 0, "width": 1280, "height": 800},
                                   {"name": "right", "x": 1280, "y": -200, "width": 1920, "height": 1080})")));
}

TEST_F(Screens, AtScaleFactorTwoPlacementCountsPointsAndDrawingStaysSharp) {
    EXPECT_TRUE(child("SharpAtScaleFactorTwo",
                      offscreen(R"({"name": "wide", "x": 0, "y": 0, "width": 2560, "height": 1600})"),
                      {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}}));
}

} // namespace
