#pragma once

#include "model/PetAppearance.h"
#include "model/PetMood.h"
#include "pet/PetScheduler.h"

#include <QPointF>
#include <functional>
#include <optional>

// Everything the pet view does except drawing: mood, animation clock, and the mouse state
// machine (hover, click, press-and-hold, drag). No widgets: the view feeds it global mouse
// positions in screen coordinates and carries out its requests.
class PetBehavior {
public:
    explicit PetBehavior(PetScheduler &scheduler);
    ~PetBehavior();
    PetBehavior(const PetBehavior &) = delete;
    PetBehavior &operator=(const PetBehavior &) = delete;

    // Owner's callbacks.
    std::function<void()> onClick;
    std::function<void()> onSettings;
    std::function<void()> onCheckUpdates;
    std::function<void()> onDragStarted;
    // The cat was put down where the user carried it.
    std::function<void()> onDragEnded;
    // The view's side: redraw, and move its window to a top-left origin.
    std::function<void()> requestRedraw;
    std::function<void(QPointF)> moveWindow;

    PetMood mood() const { return m_mood; }
    void setMood(PetMood mood); // also requests a redraw
    PetAppearance petAppearance;
    double phase = 0;
    int animationTick = 0;

    // One tick of the 30 Hz clock; true when a redraw was requested.
    bool advanceAnimation();

    void mouseEntered();
    void mouseExited();
    // `windowOrigin` is none when the view has no window.
    void mouseDown(QPointF mouseOnScreen, std::optional<QPointF> windowOrigin);
    void mouseDragged(QPointF mouseOnScreen);
    void mouseUp();
    void becomeScaredFromHeldClick();
    void becomeFuriousFromDragging();

    void openChat();
    void openSettings();
    void checkForUpdates();

    bool pressInProgress() const { return m_dragStartOnScreen.has_value(); }
    bool didDrag() const { return m_didDrag; }
    PetMood moodBeforeDrag() const { return m_moodBeforeDrag; }
    PetMood moodBeforeHover() const { return m_moodBeforeHover; }

    static constexpr double dragThreshold = 3.0;
    static constexpr double holdDelay = 1.0;
    static constexpr double furyDelay = 3.0;

private:
    void cancelTimer(PetScheduler::Handle &handle);

    PetScheduler &m_scheduler;
    PetMood m_mood = PetMood::sleeping;
    PetScheduler::Handle m_dragAngerTimer = 0;
    PetScheduler::Handle m_clickReactionTimer = 0;
    std::optional<QPointF> m_dragStartOnScreen;
    std::optional<QPointF> m_windowStartOrigin;
    bool m_didDrag = false;
    PetMood m_moodBeforeDrag = PetMood::idle;
    PetMood m_moodBeforeHover = PetMood::sleeping;
};
