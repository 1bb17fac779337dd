/*
 * Sends reminder notifications to the desktop notification server over D-Bus and passes on its
 * answers. The constructor subscribes to the server's ActionInvoked and NotificationClosed
 * signals, which come back through the two private slots as actionInvoked and closed, keyed by the
 * id that notify returned. notify posts an asynchronous Notify call and suspends until the server
 * replies, the five-second timeout passes or this object is destroyed. close asks the server to
 * withdraw one notification. Without a connected bus no signal is subscribed, notify yields no id
 * and close sends nothing.
 */
#include "reminders/DesktopNotifications.h"

#include "platform/Awaitable.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <utility>

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus)) {
    if (!m_bus.isConnected()) return;
    m_bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

QCoro::Task<std::optional<uint>> DesktopNotifications::notify(Notice notice) {
    if (!m_bus.isConnected()) co_return std::nullopt;
    // Urgency 1 is "normal" in the notification spec; desktop-entry lets the server tie the
    // notification to the installed application.
    QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry},
                      {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
                      {QStringLiteral("category"), QStringLiteral("x-mizzpet.reminder")}};
    if (notice.transient) hints.insert(QStringLiteral("transient"), true);
    // Arguments follow the spec's order: app name, id to replace (0: a new one), icon, summary,
    // body, actions, hints, expiry (-1: server default, 0: never).
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // A reminder stays until answered, unless it only passes by over a fullscreen window.
    call << appName << uint(0) << icon << notice.summary << notice.body << notice.actions << hints
         << int(notice.transient ? -1 : 0);
    // Owned here, so a call still unanswered when this goes ends the waiting task at once (as
    // no answer) instead of leaving it suspended for good.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 5000), this);
    // Whichever of `finished` and `destroyed` comes first resumes the task; the shared `answered`
    // flag keeps the second from resuming it again.
    CallbackAwaitable<std::optional<uint>> reply([watcher](std::function<void(std::optional<uint>)> resume) {
        auto answered = std::make_shared<bool>(false);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [watcher, resume, answered] {
            *answered = true;
            // Deleted later, not here, because this runs inside the watcher's own signal; its
            // `destroyed` then finds `answered` set and does nothing.
            watcher->deleteLater();
            // An error reply or the timeout gives an invalid reply, so the task gets no id.
            const QDBusPendingReply<uint> answer = *watcher;
            resume(answer.isValid() ? std::optional<uint>(answer.value()) : std::nullopt);
        });
        QObject::connect(watcher, &QObject::destroyed, [resume, answered] {
            if (!std::exchange(*answered, true)) resume(std::nullopt);
        });
    }, CallbackAwaitable<std::optional<uint>>::Resume::direct);
    co_return co_await reply;
}

// The reply is not awaited; the server reports the closing through NotificationClosed with reason
// 3, which reaches `closed`.
void DesktopNotifications::close(uint id) {
    if (!m_bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

void DesktopNotifications::onActionInvoked(uint id, const QString &action) { Q_EMIT actionInvoked(id, action); }
void DesktopNotifications::onClosed(uint id, uint reason) { Q_EMIT closed(id, reason); }
