/*
 * Drives the cat's mood from mouse events and scheduled timers. mouseDown records the press and
 * arms a hold timer that scares the cat. mouseDragged past dragThreshold cancels that timer, arms
 * the fury timer and moves the window by the distance from the press. mouseUp cancels both timers
 * and either restores the mood from before the drag or reports a click. advanceAnimation moves
 * phase on each tick.
 */
#include "pet/PetBehavior.h"

#include <QLineF>
#include <cmath>

PetBehavior::PetBehavior(PetScheduler &scheduler) : m_scheduler(scheduler) {}

// Pending callbacks capture this, so they must not fire after destruction.
PetBehavior::~PetBehavior() {
    cancelTimer(m_dragAngerTimer);
    cancelTimer(m_clickReactionTimer);
}

void PetBehavior::setMood(PetMood mood) {
    m_mood = mood;
    if (requestRedraw) requestRedraw();
}

// Zero means no timer. Resetting to zero keeps a later cancel from reaching a handle that was
// already cancelled.
void PetBehavior::cancelTimer(PetScheduler::Handle &handle) {
    if (handle) m_scheduler.cancel(handle);
    handle = 0;
}

static double smoothStep(PetMood mood) {
    if (mood == PetMood::thinking) return 0.055;
    if (mood == PetMood::talking || mood == PetMood::purring) return 0.045;
    return 0.026;
}

static double pixelStep(PetMood mood) {
    if (mood == PetMood::thinking) return 0.275;
    if (mood == PetMood::talking || mood == PetMood::purring) return 0.225;
    return 0.13;
}

bool PetBehavior::advanceAnimation() {
    if (petAppearance.style == PetAppearance::Style::tamagotchi) {
        // Pixel style moves only every fifth tick: ticks 1–4 return false, and the fifth wraps to
        // 0 and adds pixelStep. At 30 Hz that is six steps a second.
        animationTick = (animationTick + 1) % 5;
        if (animationTick != 0) return false;
        phase += pixelStep(m_mood);
    } else {
        phase += smoothStep(m_mood);
    }
    if (requestRedraw) requestRedraw();
    return true;
}

void PetBehavior::mouseEntered() {
    // Only calm moods give way to purring. Scared, furious, thinking and talking ignore hover.
    if (m_mood == PetMood::idle || m_mood == PetMood::happy || m_mood == PetMood::sleeping) {
        m_moodBeforeHover = m_mood;
        setMood(PetMood::purring);
    }
}

void PetBehavior::mouseExited() {
    // Restores only while still purring. A mood set in the meantime, for example by a drag, stays.
    if (m_mood == PetMood::purring) setMood(m_moodBeforeHover);
}

void PetBehavior::mouseDown(QPointF mouseOnScreen, std::optional<QPointF> windowOrigin) {
    cancelTimer(m_dragAngerTimer);
    cancelTimer(m_clickReactionTimer);
    m_dragStartOnScreen = mouseOnScreen;
    m_windowStartOrigin = windowOrigin;
    m_didDrag = false;
    // The hover is not what should come back after a drag.
    m_moodBeforeDrag = m_mood == PetMood::purring ? m_moodBeforeHover : m_mood;
    // The callback clears its own handle first, because a fired timer must not be cancelled later.
    m_clickReactionTimer = m_scheduler.scheduleAfter(holdDelay, [this] {
        m_clickReactionTimer = 0;
        becomeScaredFromHeldClick();
    });
}

void PetBehavior::becomeScaredFromHeldClick() {
    // Guards against the timer outliving the press or a drag that has begun.
    if (m_dragStartOnScreen && !m_didDrag) setMood(PetMood::scared);
}

void PetBehavior::mouseDragged(QPointF mouse) {
    if (!m_dragStartOnScreen || !m_windowStartOrigin) return;
    const QPointF displacement = mouse - *m_dragStartOnScreen;
    // Straight-line distance. For example, (2,2) is about 2.83 and still counts as a click, while
    // (3,1) is about 3.16 and starts a drag.
    if (std::hypot(displacement.x(), displacement.y()) > dragThreshold) {
        if (!m_didDrag) {
            m_didDrag = true;
            cancelTimer(m_clickReactionTimer);
            if (onDragStarted) onDragStarted();
            m_dragAngerTimer = m_scheduler.scheduleAfter(furyDelay, [this] {
                m_dragAngerTimer = 0;
                becomeFuriousFromDragging();
            });
        }
        // Once furious, further movement does not calm the cat back to scared.
        if (m_mood != PetMood::furious) setMood(PetMood::scared);
    }
    // onDragStarted may have ended the press (it is the owner's code): follow only a live one.
    if (m_windowStartOrigin && moveWindow) moveWindow(*m_windowStartOrigin + displacement);
}

void PetBehavior::becomeFuriousFromDragging() {
    if (m_didDrag && m_dragStartOnScreen) setMood(PetMood::furious);
}

void PetBehavior::mouseUp() {
    cancelTimer(m_dragAngerTimer);
    cancelTimer(m_clickReactionTimer);
    m_dragStartOnScreen.reset();
    m_windowStartOrigin.reset();
    // A drag never reports a click. The mood from before the press returns, even after fury.
    if (m_didDrag) {
        setMood(m_moodBeforeDrag);
        if (onDragEnded) onDragEnded();
        return;
    }
    if (onClick) onClick();
}

void PetBehavior::openChat() {
    if (onClick) onClick();
}

void PetBehavior::openSettings() {
    if (onSettings) onSettings();
}

void PetBehavior::checkForUpdates() {
    if (onCheckUpdates) onCheckUpdates();
}
