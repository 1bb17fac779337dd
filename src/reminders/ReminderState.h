#pragma once

#include "reminders/ReminderSchedule.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

// Which reminders were shown (each is shown once) and which are snoozed, kept across restarts
// in a small JSON file written atomically.
class ReminderState {
public:
    // Empty path: kept in memory only.
    explicit ReminderState(QString path = {});

    // <Application Support>/MizzPet/reminders.json
    static QString standardPath();

    bool isShown(const QString &key) const { return m_shown.contains(key); }
    void markShown(const Reminder &reminder);
    // Due again at `until`, whether or not the reminder is still in the calendar's schedule.
    void snooze(const Reminder &reminder, const QDateTime &until);
    // Snoozed reminders by their new due time (`due` is the snoozed time).
    QList<Reminder> snoozed() const;
    // Forgets reminders due before `before` (they can no longer come back) and writes the file.
    // False when it cannot be written.
    bool save(const QDateTime &before);

private:
    void load();

    QString m_path;
    QHash<QString, QDateTime> m_shown; // key → when it was due
    QHash<QString, Reminder> m_snoozed;
};
