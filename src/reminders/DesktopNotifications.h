#pragma once

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <optional>

// The desktop's notifications (org.freedesktop.Notifications) over the session bus.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString appName = QStringLiteral("Deziv era Vad");
    static inline const QString icon = QStringLiteral("mizzpet");
    static inline const QString desktopEntry = QStringLiteral("io.github.mizzpet.mizzpet");

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);

    struct Notice {
        QString summary;
        QString body;
        QStringList actions; // pairs of key and label
        bool transient = false;
    };
    // The notification's id; absent when no notification server answers.
    QCoro::Task<std::optional<uint>> notify(Notice notice);
    void close(uint id);

Q_SIGNALS:
    void actionInvoked(uint id, const QString &action);
    // `reason` as the server tells it: 1 expired, 2 dismissed by the user, 3 closed by a call.
    void closed(uint id, uint reason);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
};
