/*
 * Computes the reminders of calendar events and words the cat's line for one. build walks each
 * event with a start, turns each alarm, or for events without alarms the remindMe rule, into due
 * moments, keeps those in [from, to), sorts them by due time and merges neighbours with the same
 * key. line picks a phrase by whether the reminder was missed, is all-day and how many rounded
 * minutes remain until its start. Both functions hold no state.
 */
#include "reminders/ReminderSchedule.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>

namespace ReminderSchedule {

namespace {

QString keyOf(const CalendarEvent &event, const QDateTime &start, const QDateTime &due) {
    // Without a UID the event is known by where it is and what it is called.
    const QString who = event.uid.value_or(event.calendarTitle.value_or(QString()) + u'/' + event.title.value_or(QString()));
    // The key has the form "who|start ms|due ms", so two alarms of one occurrence at different
    // moments stay apart and two at the same moment share a key.
    return who + u'|' + QString::number(start.toMSecsSinceEpoch()) + u'|' + QString::number(due.toMSecsSinceEpoch());
}

} // namespace

QList<Reminder> build(const QList<CalendarEvent> &events, const Rules &rules, const QDateTime &from,
                      const QDateTime &to) {
    QList<Reminder> out;
    auto add = [&](const CalendarEvent &event, const QDateTime &due) {
        // The window is half-open, and an invalid due adds nothing.
        if (!due.isValid() || due < from || due >= to) return;
        Reminder r;
        r.due = due;
        r.start = *event.start;
        // An event without an end counts as ending at its start, here and for end-anchored alarms.
        r.end = event.end.value_or(*event.start);
        r.key = keyOf(event, r.start, due);
        r.title = event.title.value_or(QString()).simplified();
        r.allDay = event.isAllDay;
        r.location = event.location;
        out.append(std::move(r));
    };
    for (const CalendarEvent &event : events) {
        if (!event.start) continue;
        const QDateTime &start = *event.start;
        if (!event.alarms.isEmpty()) {
            const QDateTime end = event.end.value_or(start);
            for (const CalendarAlarm &alarm : event.alarms) {
                switch (alarm.anchor) {
                case CalendarAlarm::Anchor::start:
                    // The offset is added as is: -600 on a 14:00 start gives 13:50.
                    add(event, start.addSecs(alarm.offsetSeconds));
                    break;
                case CalendarAlarm::Anchor::end:
                    add(event, end.addSecs(alarm.offsetSeconds));
                    break;
                case CalendarAlarm::Anchor::absolute:
                    add(event, alarm.at);
                    break;
                }
            }
        } else if (!rules.remindMe) {
            // remindMe absent: events without alarms give nothing.
            continue;
        } else if (event.isAllDay) {
            // The start's date as seen in the rules' zone, at allDayHour there.
            add(event, QDateTime(start.toTimeZone(rules.zone).date(), QTime(allDayHour, 0), rules.zone));
        } else {
            add(event, start);
            // remindMe 10 on a 14:00 start gives 13:50 and 14:00; 0 gives the start alone.
            if (*rules.remindMe > 0) add(event, start.addSecs(-60 * qint64(*rules.remindMe)));
        }
    }
    // The stable sort keeps the events' order among equal due times; std::unique then drops a
    // reminder whose key matches the one just before it.
    std::stable_sort(out.begin(), out.end(), [](const Reminder &a, const Reminder &b) { return a.due < b.due; });
    // Two alarms at one moment are one reminder.
    out.erase(std::unique(out.begin(), out.end(), [](const Reminder &a, const Reminder &b) { return a.key == b.key; }),
              out.end());
    return out;
}

QString line(const Reminder &reminder, const QDateTime &now, const QTimeZone &zone, bool missed) {
    const QString title = reminder.title.isEmpty() ? QCoreApplication::translate("Reminders", "Untitled event") : reminder.title;
    const QString at = reminder.start.toTimeZone(zone).toString(QStringLiteral("HH:mm"));
    if (missed) {
        return reminder.allDay ? QCoreApplication::translate("Reminders", "Missed while away: %1 (today)").arg(title)
                               : QCoreApplication::translate("Reminders", "Missed while away: %1 at %2").arg(title, at);
    }
    if (reminder.allDay) return QCoreApplication::translate("Reminders", "%1 — today").arg(title);
    // Rounded to the nearest minute: 9 min 31 s gives (571 + 30) / 60 = 10; under 30 s, or a start
    // already passed, gives 0 or less and reads "now".
    const qint64 minutes = (now.secsTo(reminder.start) + 30) / 60;
    if (minutes <= 0) return QCoreApplication::translate("Reminders", "%1 — now").arg(title);
    if (minutes == 1) return QCoreApplication::translate("Reminders", "%1 in 1 minute, at %2").arg(title, at);
    // Up to 119 minutes the count is spelled out.
    if (minutes < 120) return QCoreApplication::translate("Reminders", "%1 in %2 minutes, at %3").arg(title, QString::number(minutes), at);
    // Further off: the time alone on the same local day, otherwise weekday, date and time in the
    // current locale.
    if (reminder.start.toTimeZone(zone).date() == now.toTimeZone(zone).date()) return QCoreApplication::translate("Reminders", "%1 at %2").arg(title, at);
    return QCoreApplication::translate("Reminders", "%1 on %2").arg(title, QLocale().toString(reminder.start.toTimeZone(zone), QStringLiteral("ddd d MMM, HH:mm")));
}

} // namespace ReminderSchedule
