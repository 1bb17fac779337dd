/*
 * Gives the pet its one-shot delayed actions in two forms: one backed by a QTimer per handle, and
 * one whose clock moves only when advance is called. Both hand out handles from a counter that
 * starts at 1. A handle is forgotten before its action runs, so a late cancel does nothing.
 */
#include "pet/PetScheduler.h"

#include <QTimer>
#include <cmath>

PetScheduler::Handle QtPetScheduler::scheduleAfter(double seconds, std::function<void()> action) {
    const Handle handle = m_next++;
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, handle, action = std::move(action)] {
        // The entry is removed before the action runs, so a cancel from inside the action finds
        // nothing; deleteLater because this timer is emitting the signal being handled.
        if (QObject *t = m_timers.take(handle)) t->deleteLater();
        action();
    });
    m_timers.insert(handle, timer);
    timer->start(int(std::lround(seconds * 1000)));
    return handle;
}

void QtPetScheduler::cancel(Handle handle) {
    // Deleting the timer outright drops its pending timeout.
    if (QObject *timer = m_timers.take(handle)) delete timer;
}

PetScheduler::Handle ManualPetScheduler::scheduleAfter(double seconds, std::function<void()> action) {
    const Handle handle = m_next++;
    m_queue.emplace(handle, Entry{m_now + seconds, std::move(action)});
    return handle;
}

void ManualPetScheduler::cancel(Handle handle) { m_queue.erase(handle); }

void ManualPetScheduler::advance(double seconds) {
    const double target = m_now + seconds;
    for (;;) {
        auto next = m_queue.end();
        // Each pass picks the earliest entry due by the target; ties keep the lowest handle.
        // Rescanning after every action also runs actions scheduled meanwhile that fall due before
        // the target.
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (it->second.due <= target + 1e-9 && (next == m_queue.end() || it->second.due < next->second.due))
                next = it;
        if (next == m_queue.end()) break;
        // max keeps the clock from going backwards for entries already overdue.
        m_now = std::max(m_now, next->second.due);
        auto action = std::move(next->second.action);
        // Moved out and erased before the call, so the action may schedule or cancel without
        // invalidating the iterator.
        m_queue.erase(next);
        action();
    }
    m_now = target;
}
