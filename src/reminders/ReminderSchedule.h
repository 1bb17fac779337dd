#pragma once

#include "integrations/CalendarStore.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <optional>

// One moment the cat reminds of one occurrence of an event.
struct Reminder {
    QString key; // the event, its occurrence and the moment: stable across rebuilds
    QDateTime due;
    QString title;
    QDateTime start; // the occurrence's
    QDateTime end;
    bool allDay = false;
    std::optional<QString> location;

    bool operator==(const Reminder &) const = default;
};

// When reminders fall, as a pure function of the events read.
namespace ReminderSchedule {

// How late a reminder may still be shown (as missed); later ones are dropped.
constexpr qint64 missedWindowSeconds = 2 * 3600;
// Reminders this late are still "now" (timers and wakes are not exact).
constexpr qint64 onTimeSeconds = 60;
constexpr qint64 snoozeSeconds = 5 * 60;
constexpr int allDayHour = 9;

struct Rules {
    // Minutes before an event without alarms, besides its start; absent: such events are not reminded.
    std::optional<int> remindMe = 0;
    QTimeZone zone = QTimeZone::systemTimeZone(); // all-day events remind at 09:00 here
};

// Every reminder due in [from, to) of `events` (occurrences as the index expands them), by due
// time. Events with alarms remind at each of them; others at their start and `remindMe` before;
// all-day events without alarms once at 09:00 on their first day.
QList<Reminder> build(const QList<CalendarEvent> &events, const Rules &rules, const QDateTime &from,
                      const QDateTime &to);

// The events to read for reminders due in [from, to): alarms reach this far around their event.
constexpr qint64 alarmReachSeconds = 7 * 86400;

// The cat's line for a reminder shown at `now`: "Standup in 10 minutes, at 10:00", "Tea — now",
// "Missed while away: …".
QString line(const Reminder &reminder, const QDateTime &now, const QTimeZone &zone, bool missed);

} // namespace ReminderSchedule
