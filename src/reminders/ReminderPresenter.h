#pragma once

#include "model/PetMood.h"
#include "reminders/ReminderSchedule.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <functional>

class Clock;
class DesktopNotifications;
class ReminderScheduler;

// How the cat says a reminder: a short local line in her bubble with a fitting mood, and a
// desktop notification (Snooze 5 min, Open Chat) that goes when the bubble's reminder is
// dismissed and the other way round. Over a fullscreen window only a passing notification is
// sent and the bubble waits until the window leaves fullscreen.
class ReminderPresenter : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // `line` makes the line in the language now in force, so it can be made again after a change.
        std::function<void(const std::function<QString()> &line, PetMood mood)> showInBubble;
        std::function<void()> closeBubble;
        std::function<void()> openChat;
        std::function<bool()> fullscreenActive; // null: never
    };
    // While a line waits for a fullscreen window to go, it looks this often.
    static constexpr int fullscreenRecheckMs = 30000;

    // `notifications` null: the bubble alone.
    ReminderPresenter(ReminderScheduler &scheduler, DesktopNotifications *notifications, Hooks hooks,
                      Clock *clock = nullptr, QObject *parent = nullptr);
    ~ReminderPresenter() override;

    void setNotificationsEnabled(bool on) { m_notificationsEnabled = on; }

public Q_SLOTS:
    void present(const Reminder &reminder, bool missed);
    // The bubble was closed: its reminders' notifications are withdrawn.
    void bubbleClosed();

Q_SIGNALS:
    // A line went to the bubble (tests and the accessibility announcer follow it).
    void shownInBubble(const QString &line);

private:
    QCoro::Task<> notify(Reminder reminder, QString line, bool transient);
    QCoro::Task<> holdWhileFullscreen();
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

    ReminderScheduler &m_scheduler;
    QPointer<DesktopNotifications> m_notifications;
    Hooks m_hooks;
    Clock *m_clock;
    bool m_notificationsEnabled = true;
    QHash<uint, Reminder> m_notified;  // notifications on the desktop
    QHash<uint, bool> m_inBubble;      // those whose line is in the bubble
    int m_pendingForBubble = 0;        // notifications for the bubble not yet answered
    bool m_bubbleClosedMeanwhile = false;
    QList<std::pair<std::function<QString()>, PetMood>> m_held; // lines waiting for a fullscreen window to go
    CancellationToken m_alive; // cancelled when the presenter goes
};
