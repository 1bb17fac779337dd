/*
 * Drives a PetView through its public calls and synthesized Qt events, using a manual scheduler so
 * time moves only when a test advances it. The fixture turns automatic animation off and places
 * the shown window at (300, 200), so global coordinates in the tests map to fixed local points.
 * Tests cover the starting state, sprite caching per animation frame, how long the clock waits
 * between ticks in each style, rendering with and without compositing against the window's cut,
 * the unread mark, dragging, clicking and hovering, and the context menu's items and signals.
 */
#include "pet/PetView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// Converts the global point to widget coordinates and delivers the event synchronously, so the
// view has reacted by the time the call returns.
void sendMouse(QWidget *w, QEvent::Type type, QPointF global, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Each test gets a fresh view bound to its own manual clock; the clock is declared first so it
// exists when the view is built with it.
struct ViewFixture : ::testing::Test {
    ManualPetScheduler clock;
    PetView view{nullptr, &clock};
    void SetUp() override {
        // Animation is off, so the phase changes only through explicit ticks, advanceAnimation or
        // clock advances.
        view.setAnimating(false);
        view.move(300, 200);
        view.show();
    }
};

// A new view is sleeping at phase 0 and 124 by 124 points.
TEST_F(ViewFixture, StartsAsleepAt124Points) {
    EXPECT_EQ(view.mood(), PetMood::sleeping);
    EXPECT_EQ(view.size(), QSize(124, 124));
    EXPECT_EQ(view.phase(), 0.0);
}

TEST_F(ViewFixture, PixelSpriteIsRenderedOnlyWhenTheFrameChanges) {
    view.setPetAppearance(PetAppearance(PetAppearance::Color::sky, {}, PetAppearance::Style::tamagotchi));
    // The first grab fills the sprite cache, so the count taken after it only measures re-renders.
    view.grab();
    const int before = view.spriteRenders();
    for (int i = 0; i < 30; ++i) {
        view.behavior().advanceAnimation();
        // Thirty ticks are expected to cause six renders, so most grabs must reuse the cached
        // sprite.
        view.grab(); // a paint on every tick still reuses the cached sprite
    }
    EXPECT_EQ(view.spriteRenders() - before, 6);
    // The cached sprite is held at device pixels, 124 points times the device pixel ratio.
    EXPECT_EQ(view.cachedSprite().size(), QSize(124, 124) * view.devicePixelRatioF());
    // A mood change is expected to force exactly one more render on the next paint.
    view.setMood(PetMood::furious);
    view.grab();
    EXPECT_EQ(view.spriteRenders() - before, 7);
}

// The tick interval and the phase step grow together: 0.026 / 33 and 0.13 / 165 both come to about
// 0.00079 phase per millisecond.
TEST_F(ViewFixture, ClockWakesOnlyWhenTheStyleHasSomethingToDraw) {
    struct Case {
        PetAppearance::Style style;
        int interval;
        double step; // the phase step of a sleeping cat per wake
    };
    for (const Case &c :
         {Case{PetAppearance::Style::smooth, 33, 0.026}, Case{PetAppearance::Style::tamagotchi, 165, 0.13}}) {
        view.setPetAppearance(PetAppearance(PetAppearance::Color::sky, {}, c.style));
        view.setAnimating(true);
        EXPECT_EQ(view.clockInterval(), c.interval);
        for (int wake = 1; wake <= 3; ++wake) {
            const double before = view.phase();
            // Three ticks in a row check that the step stays constant for a sleeping cat.
            view.tick();
            EXPECT_NEAR(view.phase() - before, c.step, 1e-12) << "wake " << wake;
        }
        // Turning animation back off before the next style keeps ticks from piling up between
        // cases.
        view.setAnimating(false);
    }
}

TEST_F(ViewFixture, RenderedFrameIsTransparentAroundTheCat) {
    // renderFrame takes a device pixel ratio, so 2.0 doubles the 124-point frame to 248 by 248.
    const QImage frame = view.renderFrame(2.0);
    EXPECT_EQ(frame.size(), QSize(248, 248));
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(120, 130)), 255); // the body's centre
}

// Without a compositor the X server shows each pixel inside the cut as it is, against black: a
// soft edge would show as a dark fringe. Every pixel inside the cut is solid, in the colour the
// composited frame paints there.
TEST_F(ViewFixture, WithoutACompositorEveryPixelInsideTheCutIsSolidInItsOwnColour) {
    using Style = PetAppearance::Style;
    view.setHasUnreadReply(true); // the mark's soft ring too
    for (const qreal ratio : {1.0, 2.0})
        for (const Style style : {Style::smooth, Style::tamagotchi})
            for (const PetMood mood : {PetMood::idle, PetMood::furious}) {
                SCOPED_TRACE(testing::Message() << int(style) << " " << int(mood) << " at " << ratio);
                view.setPetAppearance(PetAppearance(PetAppearance::Color::cream, {}, style));
                view.setMood(mood);
                // The same frame is rendered once with compositing, to get the blended colours,
                // and once without, to get what is actually shown.
                view.compositingChanged(true);
                const QImage blended = view.renderFrame(ratio);
                view.compositingChanged(false);
                const QImage shown = view.renderFrame(ratio);
                // The cut is in points while frame pixels are in device pixels, hence the division
                // by the ratio below.
                const QRegion cut = view.windowShape(ratio);
                int inside = 0, soft = 0;
                for (int y = 0; y < shown.height(); ++y)
                    for (int x = 0; x < shown.width(); ++x) {
                        // (The cut may hold a few clear pixels too: nothing is painted there to fix.)
                        if (qAlpha(blended.pixel(x, y)) == 0 || !cut.contains(QPoint(int(x / ratio), int(y / ratio))))
                            continue;
                        ++inside;
                        // Each shown pixel is compared with the unpremultiplied colour of the
                        // blended frame, summing channel differences up to 6.
                        const QRgb pixel = shown.pixel(x, y), own = qUnpremultiply(blended.pixel(x, y));
                        if (qAlpha(blended.pixel(x, y)) < 255) ++soft;
                        ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
                        ASSERT_LE(std::abs(qRed(pixel) - qRed(own)) + std::abs(qGreen(pixel) - qGreen(own)) +
                                      std::abs(qBlue(pixel) - qBlue(own)),
                                  6)
                            << x << "," << y;
                    }
                // The lower bound on pixels inside the cut scales with area, so it stays
                // comparable at ratio 2.
                EXPECT_GT(inside, 3000 * ratio * ratio);
                // At least one inside pixel must be semi-transparent in the blended frame, or the
                // opacity check above would not have been tested.
                EXPECT_GT(soft, 0) << "the cut holds soft edges";
            }
    // Restores compositing so the fixture's later use sees its usual state.
    view.compositingChanged(true);
}

TEST_F(ViewFixture, AnUnreadReplyIsMarkedUntilItIsRead) {
    // The mark's centre is in points; the ratio-2 sample doubles it to reach the same spot in
    // device pixels.
    const QPoint mark = PetView::unreadMarkRect().center();
    for (const PetAppearance::Style style : {PetAppearance::Style::smooth, PetAppearance::Style::tamagotchi}) {
        // A default colour with each style, so the mark is checked for both drawing paths.
        view.setPetAppearance(PetAppearance({}, {}, style));
        // The mark spot must stay clear until an unread reply is set, and after it is cleared
        // again.
        EXPECT_EQ(qAlpha(view.renderFrame().pixel(mark)), 0) << "no mark on a cat with nothing new";
        view.setHasUnreadReply(true);
        // The mark is sampled at ratio 2.
        const QColor dot(view.renderFrame(2.0).pixel(mark * 2));
        EXPECT_GT(dot.red(), 150);
        EXPECT_LT(dot.green(), 100) << "a red dot";
        view.setHasUnreadReply(false);
        EXPECT_EQ(qAlpha(view.renderFrame().pixel(mark)), 0);
    }
}

// Dragging moves the window by the mouse delta, turns the pet scared and then furious as time
// passes, and restores the earlier mood on release without counting a click.
TEST_F(ViewFixture, DragMovesTheWindowWithTheMouseAndEndsInTheOldMood) {
    int dragStarts = 0, clicks = 0;
    QObject::connect(&view, &PetView::dragStarted, [&] { ++dragStarts; });
    QObject::connect(&view, &PetView::clicked, [&] { ++clicks; });
    view.setMood(PetMood::happy);
    const QPoint start = view.pos();
    // The global point (350, 250) is local (50, 50) because the fixture placed the window at (300,
    // 200).
    sendMouse(&view, QEvent::MouseButtonPress, QPointF(350, 250), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseMove, QPointF(390, 270), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(view.pos(), start + QPoint(40, 20));
    EXPECT_EQ(view.mood(), PetMood::scared);
    EXPECT_EQ(dragStarts, 1);
    // Advances the manual clock by 3; by then the dragged pet is expected to have turned furious.
    clock.advance(3);
    EXPECT_EQ(view.mood(), PetMood::furious);
    sendMouse(&view, QEvent::MouseButtonRelease, QPointF(390, 270), Qt::LeftButton, Qt::NoButton);
    // Release returns to the mood held before the drag began, not to a default.
    EXPECT_EQ(view.mood(), PetMood::happy);
    EXPECT_EQ(clicks, 0);
}

// Enter turns the pet purring and leave turns it sleeping; a left press and release counts one
// click, and a right press and release does not.
TEST_F(ViewFixture, ClickAndHoverThroughRealEvents) {
    int clicks = 0;
    QObject::connect(&view, &PetView::clicked, [&] { ++clicks; });
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(310, 210));
    QApplication::sendEvent(&view, &enter);
    EXPECT_EQ(view.mood(), PetMood::purring);
    sendMouse(&view, QEvent::MouseButtonPress, QPointF(320, 220), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&view, QEvent::MouseButtonRelease, QPointF(320, 220), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&view, &leave);
    EXPECT_EQ(view.mood(), PetMood::sleeping);
    // A right button press is not a click.
    sendMouse(&view, QEvent::MouseButtonPress, QPointF(320, 220), Qt::RightButton, Qt::RightButton);
    sendMouse(&view, QEvent::MouseButtonRelease, QPointF(320, 220), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ViewFixture, ContextMenuItemsKeysAndActions) {
    int clicks = 0, settings = 0, memories = 0, updates = 0;
    QObject::connect(&view, &PetView::clicked, [&] { ++clicks; });
    QObject::connect(&view, &PetView::settingsRequested, [&] { ++settings; });
    QObject::connect(&view, &PetView::memoriesRequested, [&] { ++memories; });
    QObject::connect(&view, &PetView::updateCheckRequested, [&] { ++updates; });
    // The test owns the returned menu and deletes it at the end.
    QMenu *menu = view.buildContextMenu();
    const QList<QAction *> actions = menu->actions();
    // Seven entries: four requests, the checkable login item, a separator and quit.
    ASSERT_EQ(actions.size(), 7);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Chat with Dodav"));
    EXPECT_TRUE(actions[0]->shortcut().isEmpty());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Settings…"));
    EXPECT_EQ(actions[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Memories…"));
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Check for Updates…"));
    EXPECT_EQ(actions[4]->text(), QStringLiteral("Start at Login"));
    EXPECT_TRUE(actions[4]->isCheckable());
    EXPECT_TRUE(actions[5]->isSeparator());
    EXPECT_EQ(actions[6]->text(), QStringLiteral("Quit Deziv era Vad"));
    EXPECT_EQ(actions[6]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Triggering the first four items must emit exactly one signal each; the first item reuses the
    // clicked signal.
    for (int i : {0, 1, 2, 3}) actions[i]->trigger();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(memories, 1);
    EXPECT_EQ(updates, 1);
    delete menu;
}

// The checkable item shows the state last set on the view, and triggering it asks for the opposite
// state without changing it.
TEST_F(ViewFixture, TheStartAtLoginItemShowsTheStateAndAsksForTheOther) {
    std::vector<bool> asked;
    QObject::connect(&view, &PetView::startAtLoginToggled, [&](bool on) { asked.push_back(on); });
    for (bool on : {false, true}) {
        view.setStartsAtLogin(on);
        // A fresh menu is built each time, so its check mark reflects the state set just before.
        std::unique_ptr<QMenu> menu(view.buildContextMenu());
        QAction *item = menu->actions().at(4);
        EXPECT_EQ(item->isChecked(), on);
        item->trigger();
    }
    // Unchecked asks for true and checked asks for false.
    EXPECT_EQ(asked, (std::vector<bool>{true, false}));
    // The view's mark follows what the app reports, not the click.
    EXPECT_TRUE(view.startsAtLogin());
}

// A context-menu event opens a popup while leaving the mood unchanged and no press pending.
TEST_F(ViewFixture, RightClickPopsUpTheMenuAndChangesNothing) {
    view.setMood(PetMood::happy);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), QPoint(350, 250));
    QApplication::sendEvent(&view, &event);
    EXPECT_EQ(view.mood(), PetMood::happy);
    EXPECT_FALSE(view.behavior().pressInProgress());
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    // Closes the popup.
    popup->close();
}

} // namespace
