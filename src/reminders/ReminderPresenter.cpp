/*
 * Turns each reminder the scheduler emits into a bubble line and, when enabled, a desktop
 * notification, and keeps the two in step. present hands the line to the bubble hook or, over a
 * fullscreen window, queues it for holdWhileFullscreen, which polls the hook and releases the
 * queue once fullscreen ends. notify records each answered notification in m_notified, and those
 * whose line went to the bubble also in m_inBubble; bubbleClosed withdraws those, and snoozing or
 * dismissing the last of them closes the bubble. m_pendingForBubble and m_bubbleClosedMeanwhile
 * cover a bubble closed while a Notify call is still unanswered.
 */
#include "reminders/ReminderPresenter.h"

#include "platform/Clock.h"
#include "reminders/DesktopNotifications.h"
#include "reminders/ReminderScheduler.h"

#include <QCoreApplication>

namespace {
const QString snoozeAction = QStringLiteral("snooze");
const QString openChatAction = QStringLiteral("open-chat");
// The key servers send when the notification itself is clicked.
const QString defaultAction = QStringLiteral("default");
constexpr uint closedByCall = 3;
} // namespace

ReminderPresenter::ReminderPresenter(ReminderScheduler &scheduler, DesktopNotifications *notifications, Hooks hooks,
                                     Clock *clock, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_notifications(notifications), m_hooks(std::move(hooks)),
      m_clock(clock ? clock : &Clock::system()) {
    connect(&scheduler, &ReminderScheduler::reminderDue, this, &ReminderPresenter::present);
    if (notifications) {
        connect(notifications, &DesktopNotifications::actionInvoked, this, &ReminderPresenter::actionInvoked);
        connect(notifications, &DesktopNotifications::closed, this, &ReminderPresenter::notificationClosed);
    }
}

ReminderPresenter::~ReminderPresenter() { m_alive.cancel(); }

void ReminderPresenter::present(const Reminder &reminder, bool missed) {
    // `now` and the zone are fixed here, so making the line again after a language change keeps
    // its minute count and only its wording changes.
    const std::function<QString()> line = [reminder, now = m_clock->now(), zone = m_clock->timeZone(), missed] {
        return ReminderSchedule::line(reminder, now, zone, missed);
    };
    // She looks up at the user; a missed one worries her a little.
    const PetMood mood = missed ? PetMood::worried : PetMood::listening;
    const bool fullscreen = m_hooks.fullscreenActive && m_hooks.fullscreenActive();
    if (fullscreen) {
        m_held.append({line, mood});
        // Only the first held line starts the polling task; later ones join the queue it drains.
        if (m_held.size() == 1) holdWhileFullscreen();
    } else {
        if (m_hooks.showInBubble) m_hooks.showInBubble(line, mood);
        // A new bubble line starts a fresh round, so an earlier close does not withdraw this
        // line's notification.
        m_bubbleClosedMeanwhile = false;
        Q_EMIT shownInBubble(line());
    }
    // Over fullscreen the notification is sent at once as transient while the bubble line waits.
    if (m_notifications && m_notificationsEnabled) notify(reminder, line(), fullscreen);
}

// Only while a line waits: X11 tells no one when a window leaves fullscreen.
QCoro::Task<> ReminderPresenter::holdWhileFullscreen() {
    // Cancelled by the destructor, `alive` ends the sleep early; `self` catches a presenter gone
    // by the time the task resumes.
    QPointer<ReminderPresenter> self(this);
    const CancellationToken alive = m_alive;
    Clock *clock = m_clock;
    do {
        // The first look comes after a full interval, even when fullscreen already ended.
        if (!co_await clock->sleep(std::chrono::milliseconds(fullscreenRecheckMs), alive) || !self) co_return;
    } while (self->m_hooks.fullscreenActive && self->m_hooks.fullscreenActive());
    // The queue is taken whole and emptied, so a line held later starts a new polling task.
    for (const auto &[line, mood] : std::exchange(self->m_held, {})) {
        if (self->m_hooks.showInBubble) self->m_hooks.showInBubble(line, mood);
        Q_EMIT self->shownInBubble(line());
    }
}

QCoro::Task<> ReminderPresenter::notify(Reminder reminder, QString line, bool transient) {
    QPointer<ReminderPresenter> self(this);
    DesktopNotifications::Notice notice;
    notice.summary = reminder.title.isEmpty() ? QCoreApplication::translate("Reminders", "Reminder") : reminder.title;
    notice.body = line;
    notice.actions = {snoozeAction, QCoreApplication::translate("Reminders", "Snooze 5 min"), openChatAction,
                      QCoreApplication::translate("Reminders", "Open Chat"), defaultAction,
                      QCoreApplication::translate("Reminders", "Open Chat")};
    notice.transient = transient;
    // Counted only while the Notify call waits, and only for notifications that belong to a bubble
    // line.
    if (!transient) ++m_pendingForBubble;
    const std::optional<uint> id = co_await m_notifications->notify(notice);
    if (!self) co_return;
    if (!transient) --m_pendingForBubble;
    if (!id) co_return; // no notification server: the bubble alone
    m_notified.insert(*id, reminder);
    if (transient) co_return;
    // The bubble closed while this call waited: the notification is withdrawn as soon as its id is
    // known.
    if (m_bubbleClosedMeanwhile) {
        m_notifications->close(*id);
        co_return;
    }
    m_inBubble.insert(*id, true);
}

void ReminderPresenter::bubbleClosed() {
    // Example: two calls pending when the bubble closes set the flag, and each is closed on its
    // answer; with none pending it is cleared.
    m_bubbleClosedMeanwhile = m_pendingForBubble > 0;
    // Each close returns as notificationClosed with reason 3; m_inBubble is cleared below, so
    // those echoes never call closeBubble.
    for (auto it = m_inBubble.cbegin(); it != m_inBubble.cend(); ++it)
        if (m_notifications) m_notifications->close(it.key());
    m_inBubble.clear();
}

void ReminderPresenter::actionInvoked(uint id, const QString &action) {
    // Ids from other applications, or already closed, are ignored.
    if (!m_notified.contains(id)) return;
    if (action == snoozeAction) {
        // Snoozed before the entry is removed, since the reminder is read from it.
        m_scheduler.snooze(m_notified.value(id));
        m_notified.remove(id);
        const bool inBubble = m_inBubble.remove(id) > 0;
        m_notifications->close(id);
        // The bubble closes only when its last notification goes; transient ones were never in
        // m_inBubble.
        if (inBubble && m_inBubble.isEmpty() && m_hooks.closeBubble) m_hooks.closeBubble();
    } else if (action == openChatAction || action == defaultAction) {
        // Opening the chat leaves notification and bubble as they are.
        if (m_hooks.openChat) m_hooks.openChat();
    }
}

void ReminderPresenter::notificationClosed(uint id, uint reason) {
    m_notified.remove(id);
    const bool inBubble = m_inBubble.remove(id) > 0;
    // Dismissed on the desktop: the bubble's reminder goes too, once none of its others is left.
    if (inBubble && reason != closedByCall && m_inBubble.isEmpty() && m_hooks.closeBubble) m_hooks.closeBubble();
}
