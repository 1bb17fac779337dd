/*
 * Drives PetBehavior with a manual scheduler and recording callbacks to check how hovering,
 * pressing, dragging and timers change the pet's mood. It also checks when a click or a drag is
 * reported and how the animation phase advances. A press records the window origin, and later
 * mouse moves place the window at that origin plus the mouse's offset. A move of more than three
 * points becomes a drag and starts a three-second fury timer, while a press held for one second
 * scares the pet. Releasing a drag restores the mood from before the press.
 */
#include "pet/PetBehavior.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Harness {
    ManualPetScheduler clock;
    PetBehavior pet{clock};
    int clicks = 0, dragStarts = 0, dragEnds = 0, redraws = 0;
    std::vector<QPointF> moves;

    // Callbacks are attached after the starting mood is set, so the counters start from that mood.
    explicit Harness(PetMood start = PetMood::sleeping) {
        pet.setMood(start);
        pet.onClick = [this] { ++clicks; };
        pet.onDragStarted = [this] { ++dragStarts; };
        pet.onDragEnded = [this] { ++dragEnds; };
        pet.requestRedraw = [this] { ++redraws; };
        pet.moveWindow = [this](QPointF origin) { moves.push_back(origin); };
    }
    // The window origin is (1000, 600), so a move to (502, 500) places the window at (1002, 600).
    void press(QPointF at = {500, 500}) { pet.mouseDown(at, QPointF(1000, 600)); }
};

// All ten moods, used to check hover from every starting mood.
const PetMood allMoods[] = {PetMood::idle,  PetMood::listening, PetMood::thinking, PetMood::talking, PetMood::purring,
                            PetMood::happy, PetMood::worried,   PetMood::scared,   PetMood::furious, PetMood::sleeping};

TEST(PetBehavior, StartsAsleepWithIdleBeforeDrag) {
    ManualPetScheduler clock;
    PetBehavior pet(clock);
    EXPECT_EQ(pet.mood(), PetMood::sleeping);
    EXPECT_EQ(pet.moodBeforeDrag(), PetMood::idle);
    EXPECT_EQ(pet.moodBeforeHover(), PetMood::sleeping);
    EXPECT_EQ(pet.phase, 0.0);
}

TEST(PetBehavior, HoverPurrsOnlyFromCalmMoodsAndRestores) {
    for (PetMood from : allMoods) {
        Harness h(from);
        h.pet.mouseEntered();
        // Only idle, happy and sleeping purr on hover. Starting at purring, hover changes nothing,
        // but exit still sees purring, so it falls back to the stored hover mood, which starts as
        // sleeping.
        const bool calm = from == PetMood::idle || from == PetMood::happy || from == PetMood::sleeping;
        EXPECT_EQ(h.pet.mood(), calm ? PetMood::purring : from) << int(from);
        h.pet.mouseExited();
        // A purring pet that was not made to purr by the hover falls back to the old hover mood.
        const PetMood expected = calm ? from : (from == PetMood::purring ? PetMood::sleeping : from);
        EXPECT_EQ(h.pet.mood(), expected) << int(from);
    }
}

TEST(PetBehavior, ExitDoesNotUndoAMoodSetDuringHover) {
    Harness h(PetMood::happy);
    h.pet.mouseEntered();
    h.pet.setMood(PetMood::thinking);
    h.pet.mouseExited();
    // The mood is no longer purring at exit, so the mood saved by the hover is not restored.
    EXPECT_EQ(h.pet.mood(), PetMood::thinking);
}

TEST(PetBehavior, ClickReleasedEarlyCallsOnClickAndKeepsMood) {
    Harness h(PetMood::happy);
    h.press();
    h.clock.advance(0.5);
    h.pet.mouseUp();
    EXPECT_EQ(h.clicks, 1);
    EXPECT_EQ(h.pet.mood(), PetMood::happy);
    // Releasing before one second cancels the held-press timer and leaves no pending work.
    EXPECT_EQ(h.clock.pending(), 0);
    h.clock.advance(2);
    EXPECT_EQ(h.pet.mood(), PetMood::happy);
}

TEST(PetBehavior, HeldPressScaresAtOneSecondAndStillClicks) {
    Harness h(PetMood::happy);
    h.press();
    h.clock.advance(0.99);
    EXPECT_EQ(h.pet.mood(), PetMood::happy);
    // The held timer fires at one second: at 0.99 s the pet is still happy, and at 1.2 s it is
    // scared. Release still counts as a click and keeps the scared mood.
    h.clock.advance(0.21);
    EXPECT_EQ(h.pet.mood(), PetMood::scared);
    h.pet.mouseUp();
    EXPECT_EQ(h.clicks, 1);
    EXPECT_EQ(h.pet.mood(), PetMood::scared);
}

TEST(PetBehavior, SmallMovementMovesWindowButIsNotADrag) {
    Harness h(PetMood::happy);
    h.press({500, 500});
    h.pet.mouseDragged({502, 500});
    ASSERT_EQ(h.moves.size(), 1u);
    EXPECT_EQ(h.moves.back(), QPointF(1002, 600));
    EXPECT_EQ(h.dragStarts, 0);
    EXPECT_FALSE(h.pet.didDrag());
    // A move within the threshold does not cancel the held timer.
    h.clock.advance(1.0);
    EXPECT_EQ(h.pet.mood(), PetMood::scared);
    h.pet.mouseUp();
    EXPECT_EQ(h.clicks, 1);
    EXPECT_EQ(h.dragEnds, 0) << "a click leaves the stored place alone";
}

TEST(PetBehavior, ThresholdIsStrictlyMoreThanThreePoints) {
    struct Row {
        QPointF to;
        bool drag;
    };
    // A drag needs a distance strictly over 3. (503, 500) and (500, 497) are exactly 3 away;
    // (502.2, 502.2) is about 3.11 away and (497, 504) is 5 away.
    for (const Row &row : {Row{{503, 500}, false}, Row{{500, 497}, false}, Row{{502.2, 502.2}, true},
                           Row{{503.01, 500}, true}, Row{{497, 504}, true}}) {
        Harness h;
        h.press({500, 500});
        h.pet.mouseDragged(row.to);
        EXPECT_EQ(h.pet.didDrag(), row.drag) << row.to.x() << "," << row.to.y();
    }
}

TEST(PetBehavior, LongDragScaresThenFuriousThenRestoresMoodBeforePress) {
    Harness h(PetMood::listening);
    h.press({500, 500});
    // Moving about 11 points starts the drag. This scares the pet at once and replaces the
    // held-click timer with the fury timer.
    h.pet.mouseDragged({510, 505});
    EXPECT_EQ(h.pet.mood(), PetMood::scared);
    EXPECT_EQ(h.dragStarts, 1);
    EXPECT_EQ(h.clock.pending(), 1) << "the held-click timer is cancelled when the drag starts";
    // The window follows the mouse exactly, with no jump.
    for (QPointF at : {QPointF(520, 480), QPointF(400, 700), QPointF(500.5, 499.5)}) {
        h.pet.mouseDragged(at);
        EXPECT_EQ(h.moves.back(), QPointF(1000, 600) + (at - QPointF(500, 500)));
    }
    // Fury fires three seconds after the drag started: at 2.99 s the pet is still scared, and at
    // 3.01 s it is furious.
    h.clock.advance(2.99);
    EXPECT_EQ(h.pet.mood(), PetMood::scared);
    h.clock.advance(0.02);
    EXPECT_EQ(h.pet.mood(), PetMood::furious);
    h.clock.advance(2);
    h.pet.mouseDragged({530, 530});
    EXPECT_EQ(h.pet.mood(), PetMood::furious) << "stays furious for the rest of the drag";
    EXPECT_EQ(h.dragStarts, 1);
    EXPECT_EQ(h.dragEnds, 0);
    h.pet.mouseUp();
    EXPECT_EQ(h.dragEnds, 1) << "the drop is where the cat now lives";
    EXPECT_EQ(h.pet.mood(), PetMood::listening);
    EXPECT_EQ(h.clicks, 0);
    EXPECT_FALSE(h.pet.pressInProgress());
}

TEST(PetBehavior, ReleaseBeforeThreeSecondsCancelsFury) {
    Harness h(PetMood::happy);
    h.press();
    h.pet.mouseDragged({520, 500});
    h.clock.advance(2.9);
    h.pet.mouseUp();
    // Releasing the drag at 2.9 s cancels the fury timer, so the mood returns to happy and stays
    // there.
    EXPECT_EQ(h.clock.pending(), 0);
    h.clock.advance(5);
    EXPECT_EQ(h.pet.mood(), PetMood::happy);
}

TEST(PetBehavior, HoverThenDragRestoresMoodFromBeforeHover) {
    Harness h(PetMood::happy);
    h.pet.mouseEntered();
    ASSERT_EQ(h.pet.mood(), PetMood::purring);
    h.press();
    // The pre-drag mood is taken from before the hover, not the purring the pet shows.
    EXPECT_EQ(h.pet.moodBeforeDrag(), PetMood::happy);
    h.pet.mouseDragged({540, 500});
    h.pet.mouseUp();
    EXPECT_EQ(h.pet.mood(), PetMood::happy);
}

TEST(PetBehavior, DragWithoutWindowDoesNothing) {
    Harness h;
    // With no window origin, moves are ignored and no drag begins, so release reports a click.
    h.pet.mouseDown({0, 0}, std::nullopt);
    h.pet.mouseDragged({50, 0});
    EXPECT_FALSE(h.pet.didDrag());
    EXPECT_TRUE(h.moves.empty());
    h.pet.mouseDragged({60, 0}); // no press: ignored as well
    h.pet.mouseUp();
    EXPECT_EQ(h.clicks, 1);
}

TEST(PetBehavior, TimerActionsRespectPressState) {
    Harness h(PetMood::happy);
    // These timer actions check the press and drag state first, so calling them with neither
    // changes nothing.
    h.pet.becomeScaredFromHeldClick(); // no press
    h.pet.becomeFuriousFromDragging(); // no drag
    EXPECT_EQ(h.pet.mood(), PetMood::happy);
}

TEST(PetBehavior, AnimationStepsPerMoodAndStyle) {
    struct Row {
        PetMood mood;
        double smooth, pixel;
    };
    // The smooth style advances the phase by the row's step and redraws on every tick. The pixel
    // style redraws only on every fifth tick and then advances five times the step: for thinking,
    // 0.055 × 5 = 0.275, so 30 ticks give 6 redraws and a phase of 6 × 0.275.
    for (const Row &row : {Row{PetMood::thinking, 0.055, 0.275}, Row{PetMood::talking, 0.045, 0.225},
                           Row{PetMood::purring, 0.045, 0.225}, Row{PetMood::idle, 0.026, 0.13},
                           Row{PetMood::furious, 0.026, 0.13}, Row{PetMood::sleeping, 0.026, 0.13}}) {
        Harness smooth(row.mood);
        smooth.redraws = 0;
        for (int i = 0; i < 30; ++i) EXPECT_TRUE(smooth.pet.advanceAnimation());
        EXPECT_NEAR(smooth.pet.phase, 30 * row.smooth, 1e-9);
        EXPECT_EQ(smooth.redraws, 30);

        Harness pixel(row.mood);
        pixel.pet.petAppearance.style = PetAppearance::Style::tamagotchi;
        pixel.redraws = 0;
        int redrawTicks = 0;
        for (int i = 1; i <= 30; ++i)
            if (pixel.pet.advanceAnimation()) {
                ++redrawTicks;
                EXPECT_EQ(i % 5, 0);
            }
        EXPECT_EQ(redrawTicks, 6) << "the pixel picture changes at most 6 times a second";
        EXPECT_EQ(pixel.redraws, 6);
        EXPECT_NEAR(pixel.pet.phase, 6 * row.pixel, 1e-9);
    }
}

TEST(PetBehavior, MenuActionsCallTheirCallbacks) {
    Harness h;
    int settings = 0, updates = 0;
    h.pet.onSettings = [&] { ++settings; };
    h.pet.onCheckUpdates = [&] { ++updates; };
    // openChat goes through onClick, the same callback a click uses.
    h.pet.openChat();
    h.pet.openSettings();
    h.pet.checkForUpdates();
    EXPECT_EQ(h.clicks, 1);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(updates, 1);
}

} // namespace
