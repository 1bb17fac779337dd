// GNOME's "enable-animations" followed while the app runs: a fake settings portal on a private
// session bus says the setting changed, and reduced motion follows.
#include "support/Await.h"
#include "widgets/ReducedMotion.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A dbus-daemon of its own for one test.
class PrivateBus {
public:
    PrivateBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000)) return;
        spinUntil([this] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; });
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// Says a setting changed, as the portal does.
void settingChanged(QDBusConnection &portal, const QString &nameSpace, const QString &key, const QVariant &value) {
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                   QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"));
    signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
    ASSERT_TRUE(portal.send(signal));
}

// Counts every SettingChanged heard on a connection, whatever its content.
class SignalCount : public QObject {
    Q_OBJECT
public:
    int heard = 0;
public Q_SLOTS:
    void settingChanged() { ++heard; }
};

} // namespace

TEST(ReducedMotion, FollowsGnomesAnimationSettingThroughThePortal) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon is missing (scripts/bootstrap installs it)";
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QDBusConnection app = QDBusConnection::connectToBus(bus.address(), QStringLiteral("motion-app"));
    QDBusConnection portal = QDBusConnection::connectToBus(bus.address(), QStringLiteral("motion-portal"));
    ASSERT_TRUE(app.isConnected() && portal.isConnected());
    ASSERT_TRUE(portal.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    ReducedMotion motion;
    QList<bool> changes;
    QObject::connect(&motion, &ReducedMotion::changed, [&](bool reduced) { changes.append(reduced); });
    ASSERT_TRUE(motion.followDesktop(app));
    SignalCount count;
    ASSERT_TRUE(app.connect(QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
                            QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("SettingChanged"), &count,
                            SLOT(settingChanged())));
    const auto heard = [&](int n) { return spinUntil([&] { return count.heard == n; }); };
    const QString gnome = QStringLiteral("org.gnome.desktop.interface");
    const QString animations = QStringLiteral("enable-animations");

    // Other settings, other namespaces and values of another type change nothing.
    settingChanged(portal, gnome, QStringLiteral("gtk-theme"), false);
    settingChanged(portal, QStringLiteral("org.freedesktop.appearance"), animations, false);
    settingChanged(portal, gnome, animations, QStringLiteral("false"));
    ASSERT_TRUE(heard(3));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(motion.isReduced());

    settingChanged(portal, gnome, animations, false);
    ASSERT_TRUE(heard(4));
    EXPECT_TRUE(motion.isReduced());
    // Wrapped once more, as some portals send it.
    settingChanged(portal, gnome, animations, QVariant::fromValue(QDBusVariant(true)));
    ASSERT_TRUE(heard(5));
    EXPECT_FALSE(motion.isReduced());
    EXPECT_EQ(changes, (QList<bool>{true, false}));

    // The user's own choice holds whatever the desktop says.
    motion.setChosen(true);
    settingChanged(portal, gnome, animations, false);
    settingChanged(portal, gnome, animations, true);
    ASSERT_TRUE(heard(7));
    EXPECT_TRUE(motion.isReduced());
    QDBusConnection::disconnectFromBus(QStringLiteral("motion-app"));
    QDBusConnection::disconnectFromBus(QStringLiteral("motion-portal"));
}

#include "ReducedMotionPortalTest.moc"
