/*
 * Checks the pet's window and its launch. The panel is a fixed 124-point square that stays on top,
 * has no frame, never takes focus and is transparent. originFor computes its resting corner from a
 * screen's available area. The tests also cover the menus and Quit shortcut that AppDelegate
 * builds. Through the Relaunch fixture, each launch must restore where the cat was last dropped,
 * and a launch at login must keep the chat closed. Relaunch points the standard UserDefaults at a
 * temporary file, so launches inside one test share settings while separate tests share none.
 */
#include "app/PetPanel.h"
#include "app/AppDelegate.h"
#include "chat/ChatPanelController.h"
#include "config/AppSettings.h"
#include "pet/PetView.h"
#include "platform/BundleInfo.h"
#include "platform/UserDefaults.h"
#include "support/Await.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Equal minimum and maximum sizes mean the panel cannot be resized; the flags and attributes keep
// it above other windows, frameless, and showing without taking activation or focus.
TEST(PetPanel, SizeAndFlags) {
    PetPanel panel;
    EXPECT_EQ(panel.size(), QSize(124, 124));
    EXPECT_EQ(panel.minimumSize(), panel.maximumSize());
    const Qt::WindowFlags flags = panel.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel.testAttribute(Qt::WA_TranslucentBackground));
}

// originFor puts the top-left 152 points in from the area's right edge and 156 up from its bottom
// (124 of panel plus 32 of margin). For the third row, x = 1920 + 1280 − 152 = 3048 and y = 30 +
// 994 − 156 = 868, so an area that does not start at 0, 0 is handled too.
TEST(PetPanel, PlacementTable) {
    struct Row {
        QRect available;
        QPoint origin;
    };
    for (const Row &row : {Row{{0, 0, 1200, 800}, {1048, 644}}, Row{{0, 0, 1920, 1050}, {1768, 894}},
                           Row{{1920, 30, 1280, 994}, {3048, 868}}}) {
        EXPECT_EQ(PetPanel::originFor(row.available), row.origin);
        // Bottom-left coordinates of the same corner: (right − 152, bottom + 32).
        EXPECT_EQ(row.available.y() + row.available.height() - (row.origin.y() + 124), 32);
        EXPECT_EQ(row.available.x() + row.available.width() - row.origin.x(), 152);
    }
}

TEST(PetPanel, PlacedOnThePrimaryScreen) {
    PetPanel panel;
    // With a null screen the panel lands at the primary screen's corner.
    panel.placeOn(nullptr);
    EXPECT_EQ(panel.pos(), PetPanel::originFor(QGuiApplication::primaryScreen()->availableGeometry()));
}

// The app must not quit when its last window closes, since the chat can be hidden and the panel is
// then its only window; the PetView is the panel's child and fills it exactly.
TEST(AppDelegate, LaunchShowsThePetInItsPanel) {
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());

    PetPanel *panel = delegate.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->pos(), PetPanel::originFor(QGuiApplication::primaryScreen()->availableGeometry()));
    PetView *view = delegate.petView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), panel);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 124, 124));
}

TEST(AppDelegate, MainMenuItemsAndQuitShortcutOnTheirWindows) {
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    QMenuBar *bar = delegate.mainMenu();
    ASSERT_NE(bar, nullptr);
    const QList<QAction *> menus = bar->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Deziv era Vad"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Edit"));
    QStringList app, edit;
    // Separators are recorded as "-" so each menu's whole order, separators included, is compared
    // in one check.
    for (QAction *a : menus[0]->menu()->actions()) app << (a->isSeparator() ? QStringLiteral("-") : a->text());
    for (QAction *a : menus[1]->menu()->actions()) edit << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(app, (QStringList{QStringLiteral("Check for Updates…"), QStringLiteral("-"),
                                QStringLiteral("Quit Deziv era Vad")}));
    EXPECT_EQ(edit, (QStringList{QStringLiteral("Undo"), QStringLiteral("-"), QStringLiteral("Cut"),
                                 QStringLiteral("Copy"), QStringLiteral("Paste"), QStringLiteral("Select All")}));

    QAction *quit = delegate.quitAction();
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(quit->shortcutContext(), Qt::ApplicationShortcut);
    // The Quit action must be attached to the panel and to every window handed to
    // installShortcuts, so Ctrl+Q is checked on each of them.
    EXPECT_TRUE(delegate.panel()->actions().contains(quit));
    QWidget chatLikeWindow;
    delegate.installShortcuts(&chatLikeWindow);
    EXPECT_TRUE(chatLikeWindow.actions().contains(quit));
}

// Each launch reads and writes the settings of one temporary store, as one user's runs would.
class Relaunch : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh QTemporaryDir per test means defaults.ini starts empty and the first launch
        // finds no remembered placement.
        UserDefaults::setStandard(
            std::make_shared<QSettingsUserDefaults>(dir.filePath(QStringLiteral("defaults.ini"))));
        BundleInfo::setMain(std::make_shared<StaticBundleInfo>(QHash<QString, QString>{}));
    }
    void TearDown() override {
        // dir is removed with the fixture after TearDown, so the globals must stop pointing at its
        // file and its empty bundle info.
        UserDefaults::setStandard(nullptr);
        BundleInfo::setMain(nullptr);
    }
    // The user carries the cat by `by` and lets go.
    static void drag(PetView *view, QPoint by) {
        // The press lands at the view's centre (62 of 124). The move is sent in two halves, so the
        // view sees a drag in progress before the release. Local positions are mapped afresh for
        // each event because the window follows the cursor while it is dragged.
        const QPoint grip(62, 62), from = view->mapToGlobal(grip);
        const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
            QMouseEvent event(type, view->mapFromGlobal(global), global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + by / 2, Qt::LeftButton);
        send(QEvent::MouseMove, from + by, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, from + by, Qt::NoButton);
    }
    // Where a launch with no usable remembered placement puts the panel.
    static QPoint corner() { return PetPanel::originFor(QGuiApplication::primaryScreen()->availableGeometry()); }
    QTemporaryDir dir;
};

// The first launch sits at the corner, and a drag of (−300, −200) moves the panel by exactly that.
// The second launch reads the position back. Then a placement is remembered under a screen name no
// connected screen has, and the third launch must fall back to the corner.
TEST_F(Relaunch, TheCatLivesWhereItWasDropped) {
    QPoint dropped;
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.panel()->pos(), corner()) << "first launch: the corner";
        drag(delegate.petView(), {-300, -200});
        dropped = delegate.panel()->pos();
        ASSERT_EQ(dropped, corner() + QPoint(-300, -200));
    }
    {
        AppDelegate delegate;
        delegate.applicationDidFinishLaunching();
        EXPECT_EQ(delegate.panel()->pos(), dropped) << "the next launch: where it was dropped";
        // A screen that is gone since: back to the corner of the screen that is here.
        PetPlacement placement = delegate.settings().petPlacement();
        placement.remember(QStringLiteral("a screen unplugged since"), {10, 10});
        delegate.settings().setPetPlacement(placement);
    }
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    EXPECT_EQ(delegate.panel()->pos(), corner());
}

TEST_F(Relaunch, ALaunchAtLoginLeavesTheChatClosed) {
    // Both cases run in one test, each with its own delegate on the shared settings store; after a
    // login launch a click on the pet must still open the chat.
    for (const bool atLogin : {false, true}) {
        AppDelegate delegate;
        delegate.setLaunchedAtLogin(atLogin);
        delegate.applicationDidFinishLaunching();
        // Started after the chat's own timer, so it fires after it.
        bool past = false;
        QTimer::singleShot(AppDelegate::chatDelayMs, [&] { past = true; });
        ASSERT_TRUE(spinUntil([&] { return past; }));
        EXPECT_EQ(delegate.chatController()->isVisible(), !atLogin) << (atLogin ? "at login" : "by hand");
        if (!atLogin) continue;
        Q_EMIT delegate.petView()->clicked();
        EXPECT_TRUE(delegate.chatController()->isVisible()) << "a click still opens it";
    }
}

} // namespace
