#pragma once

#include "platform/Cancellation.h"
#include "reminders/ReminderSchedule.h"
#include "reminders/ReminderState.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>

class Clock;

// Decides when each reminder is shown: the schedule built off the main thread from the
// calendars, one sleep until the next reminder, and the wall clock read on every wake, so a
// reminder due while the machine slept or the clock jumped shows as missed (under two hours
// late) or is dropped. Each reminder is shown once; shown and snoozed ones are kept in the state.
class ReminderScheduler : public QObject {
    Q_OBJECT
public:
    // Reminders due in [from, to), by due time; built away from the main thread. Throws
    // MizzError when the calendars cannot be read (the schedule in hand stays).
    using Source = std::function<QCoro::Task<QList<Reminder>>(QDateTime from, QDateTime to)>;

    // How far ahead a build reaches; the schedule is built again before it runs out.
    static constexpr qint64 horizonSeconds = 24 * 3600;
    static constexpr qint64 refreshSeconds = 12 * 3600;

    // `clock` null: the system clock.
    ReminderScheduler(Source source, std::unique_ptr<ReminderState> state, Clock *clock = nullptr,
                      QObject *parent = nullptr);
    ~ReminderScheduler() override;

    // Off: nothing is read, waited for or shown. Turning on builds the schedule.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    const QList<Reminder> &schedule() const { return m_schedule; }
    // When the one sleep ends (absent: none).
    std::optional<QDateTime> wakeAt() const { return m_wakeAt; }
    bool isBuilding() const { return m_building > 0; }

public Q_SLOTS:
    // The calendars changed: build again (builds that overlap end in the latest's schedule).
    void rebuild();
    // The wall clock moved (wake from sleep, clock set): show what is due, sleep again.
    void recheck();
    // Shown again snoozeSeconds from now.
    void snooze(const Reminder &reminder);

Q_SIGNALS:
    // `missed`: shown late, after a sleep or clock jump.
    void reminderDue(const Reminder &reminder, bool missed);
    // A build finished and its schedule is in place.
    void rebuilt();

private:
    QCoro::Task<> build();
    // Adopts a new schedule; the main thread's part of a calendar change.
    void adopt(QList<Reminder> schedule);
    void arm();
    QCoro::Task<> sleepUntil(QDateTime when, CancellationToken cancel);

    Source m_source;
    std::unique_ptr<ReminderState> m_state;
    Clock *m_clock;
    bool m_enabled = false;
    QList<Reminder> m_schedule;
    QDateTime m_builtAt;
    quint64 m_builds = 0;
    int m_building = 0;
    CancellationToken m_sleep;
    std::optional<QDateTime> m_wakeAt;
};
