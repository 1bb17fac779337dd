#pragma once

#include "integrations/VdirCalendarStore.h"
#include "reminders/ReminderPresenter.h"
#include "reminders/ReminderScheduler.h"

#include <QDBusConnection>
#include <QObject>
#include <memory>

class AppSettings;
class CalendarFolderWatch;
class DesktopNotifications;
class WallClockWatch;

// Reminders from the user's vdir calendars: on while Calendar is on, access is granted and the
// Reminders setting is on; built again when the calendar folder changes or the settings do.
class Reminders : public QObject {
    Q_OBJECT
public:
    struct Options {
        QDBusConnection bus = QDBusConnection::sessionBus(); // where notifications go
        Clock *clock = nullptr;                              // null: the system clock
        QString statePath = ReminderState::standardPath();
    };
    Reminders(std::shared_ptr<AppSettings> settings, ReminderPresenter::Hooks hooks, Options options);
    Reminders(std::shared_ptr<AppSettings> settings, ReminderPresenter::Hooks hooks);
    ~Reminders() override;

    ReminderScheduler &scheduler() const { return *m_scheduler; }
    ReminderPresenter &presenter() const { return *m_presenter; }

    // The blocking part, run on a worker: the events around [from, to) read (with series and
    // alarms) and the schedule built from them.
    static QList<Reminder> read(const std::shared_ptr<VdirCalendarStore::Index> &index, const QString &folder,
                                const ReminderSchedule::Rules &rules, const QDateTime &from, const QDateTime &to);

    // The bubble's reminders are dismissed whenever `bubble` (the chat's window) hides.
    void followBubble(QObject *bubble);

public Q_SLOTS:
    void bubbleClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    std::shared_ptr<AppSettings> m_settings;
    Clock *m_clock;
    std::shared_ptr<VdirCalendarStore::Index> m_index;
    std::unique_ptr<ReminderScheduler> m_scheduler;
    std::unique_ptr<DesktopNotifications> m_notifications;
    std::unique_ptr<ReminderPresenter> m_presenter;
    std::unique_ptr<CalendarFolderWatch> m_watch;
    std::unique_ptr<WallClockWatch> m_wallClock;
    QString m_watched;
};
