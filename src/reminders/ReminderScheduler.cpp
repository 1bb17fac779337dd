/*
 * Keeps the reminder schedule and one timed wake. build asks the source for reminders from
 * missedWindowSeconds back to horizonSeconds ahead and adopts them only if no newer build started
 * since. adopt runs recheck, which emits reminderDue for each due reminder not yet shown, saves
 * the state, starts a build when the schedule is stale and calls arm. arm cancels the previous
 * sleep and starts one sleepUntil for the earliest of the next unshown reminder, the first snoozed
 * one and the refresh time; its wake calls recheck again.
 */
#include "reminders/ReminderScheduler.h"

#include "model/MizzError.h"
#include "platform/Clock.h"

#include <QPointer>

ReminderScheduler::ReminderScheduler(Source source, std::unique_ptr<ReminderState> state, Clock *clock,
                                     QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_state(std::move(state)),
      m_clock(clock ? clock : &Clock::system()) {}

ReminderScheduler::~ReminderScheduler() { m_sleep.cancel(); }

void ReminderScheduler::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    if (on) {
        rebuild();
        return;
    }
    // The bump makes a build in flight fail its generation check.
    ++m_builds; // a build on its way is not adopted
    m_schedule.clear();
    m_sleep.cancel();
    m_wakeAt.reset();
}

void ReminderScheduler::rebuild() {
    if (m_enabled) build();
}

QCoro::Task<> ReminderScheduler::build() {
    // Example: builds 1 and 2 overlap and 1 finishes last; its generation 1 is not m_builds 2, so
    // it is dropped.
    const quint64 generation = ++m_builds;
    QPointer<ReminderScheduler> self(this);
    const QDateTime now = m_clock->now();
    QList<Reminder> built;
    std::optional<QString> failure;
    ++m_building;
    try {
        // Reaching two hours back lets reminders due while the application was not running still
        // come, as missed.
        built = co_await m_source(now.addSecs(-ReminderSchedule::missedWindowSeconds), now.addSecs(horizonSeconds));
    } catch (const MizzError &e) {
        failure = e.description();
    }
    if (!self) co_return;
    --self->m_building;
    if (failure) qWarning("mizzpet: reminders: %s", qPrintable(*failure));
    // A failed or outdated build leaves the schedule in hand unchanged.
    if (failure || generation != self->m_builds) co_return;
    // The build's reading time, not its finish, starts the refresh interval.
    self->m_builtAt = now;
    self->adopt(std::move(built));
}

void ReminderScheduler::adopt(QList<Reminder> schedule) {
    m_schedule = std::move(schedule);
    recheck();
    Q_EMIT rebuilt();
}

void ReminderScheduler::recheck() {
    if (!m_enabled) return;
    const QDateTime now = m_clock->now();
    // Due ones in order: the schedule's, then the snoozed (both sorted, merged here).
    QList<Reminder> due;
    for (const Reminder &r : std::as_const(m_schedule)) {
        // The schedule is sorted by due time, so the first future reminder ends the walk.
        if (r.due > now) break;
        if (!m_state->isShown(r.key)) due.append(r);
    }
    for (const Reminder &r : m_state->snoozed())
        if (r.due <= now) due.append(r);
    std::stable_sort(due.begin(), due.end(), [](const Reminder &a, const Reminder &b) { return a.due < b.due; });
    QPointer<ReminderScheduler> self(this);
    for (const Reminder &r : std::as_const(due)) {
        // Marked shown before the lateness check, so reminders too late to show are not looked at
        // again.
        m_state->markShown(r);
        // Due 10:00 and now 10:00:45: 45 s, on time; at 10:05: 300 s, missed; past 7200 s:
        // dropped.
        const qint64 late = r.due.secsTo(now);
        if (late > ReminderSchedule::missedWindowSeconds) continue; // too late to be of use
        Q_EMIT reminderDue(r, late > ReminderSchedule::onTimeSeconds);
        // A slot on reminderDue may destroy the scheduler; nothing more is touched then.
        if (!self) return;
    }
    // Shown entries due over two hours and a day before now are forgotten as the state is saved.
    if (!due.isEmpty() && !m_state->save(now.addSecs(-ReminderSchedule::missedWindowSeconds - 86400)))
        qWarning("mizzpet: cannot write %s", qPrintable(ReminderState::standardPath()));
    // A wall-clock jump past the schedule's reach, or its half-life: read the calendars again.
    if (m_builtAt.isValid() && (now < m_builtAt || m_builtAt.secsTo(now) >= refreshSeconds)) {
        m_builtAt = {};
        build();
    }
    arm();
}

void ReminderScheduler::snooze(const Reminder &reminder) {
    const QDateTime now = m_clock->now();
    // The state keeps the snoozed copy with its new due time, which arm below picks up.
    m_state->snooze(reminder, now.addSecs(ReminderSchedule::snoozeSeconds));
    if (!m_state->save(now.addSecs(-ReminderSchedule::missedWindowSeconds - 86400)))
        qWarning("mizzpet: cannot write %s", qPrintable(ReminderState::standardPath()));
    arm();
}

void ReminderScheduler::arm() {
    m_sleep.cancel();
    m_wakeAt.reset();
    if (!m_enabled) return;
    std::optional<QDateTime> next;
    const QDateTime now = m_clock->now();
    for (const Reminder &r : std::as_const(m_schedule)) {
        if (r.due > now && !m_state->isShown(r.key)) {
            next = r.due;
            break;
        }
    }
    const QList<Reminder> snoozed = m_state->snoozed();
    // snoozed() is sorted, so its first entry is the earliest.
    if (!snoozed.isEmpty() && (!next || snoozed.first().due < *next)) next = snoozed.first().due;
    if (m_builtAt.isValid()) {
        // The refresh time makes arm wake for a rebuild even with no reminder ahead.
        const QDateTime refresh = m_builtAt.addSecs(refreshSeconds);
        if (!next || refresh < *next) next = refresh;
    }
    if (!next) return;
    // A fresh token, since the previous one was cancelled above.
    m_sleep = CancellationToken();
    m_wakeAt = next;
    sleepUntil(*next, m_sleep);
}

QCoro::Task<> ReminderScheduler::sleepUntil(QDateTime when, CancellationToken cancel) {
    QPointer<ReminderScheduler> self(this);
    // A moment already past sleeps 0 ms.
    const qint64 ms = std::max<qint64>(0, m_clock->now().msecsTo(when));
    const bool elapsed = co_await m_clock->sleep(std::chrono::milliseconds(ms), cancel);
    // Cancelled by arm or the destructor: this wake is stale.
    if (!elapsed || !self || cancel.isCancelled()) co_return;
    self->m_wakeAt.reset();
    self->recheck();
}
