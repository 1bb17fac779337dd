/*
 * Exercises reminder notifications over a real D-Bus. Each test starts a private dbus-daemon and
 * opens a server connection and a client connection to it. Once serve() runs, the server
 * connection exports a fake org.freedesktop.Notifications object that records Notify and
 * CloseNotification calls. Reminders runs on the client connection, with the clock moved by the
 * RemindersTest helpers. The tests check what was sent, send ActionInvoked and NotificationClosed
 * signals back, and watch the bubble hooks. A test that never calls serve() has no notification
 * service on the bus.
 */
#include "ReminderTestSupport.h"

#include "reminders/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QVariantMap>

namespace {

// A dbus-daemon of its own for one test.
class PrivateBus {
public:
    // --print-address=1 writes the bus address on stdout; the wait ends on that line or when the
    // daemon stops, so address() stays empty if the daemon failed to start or exited.
    PrivateBus() {
        m_daemon.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        if (!m_daemon.waitForStarted(10000)) return;
        spinUntil([this] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; });
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Stops the daemon when the fixture is destroyed, waiting up to 3 s for it to exit.
    ~PrivateBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// The notification server as a desktop serves it, recording what it is asked.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit FakeNotificationServer(QDBusConnection bus) : m_bus(bus) {}

    // The arguments of one Notify call; the replaces-id argument is not kept.
    struct Call {
        QString appName, icon, summary, body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };
    QList<Call> calls;
    QList<uint> closedByCall;

    // Sends a signal from the notification path, with DesktopNotifications::service as its
    // interface, standing in for the desktop answering the client.
    void emitSignal(const QString &name, const QVariantList &arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(DesktopNotifications::path, DesktopNotifications::service, name);
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

public Q_SLOTS:
    // Ids count from 41: the first call appends and returns 1 + 40 = 41, the second 42, the ids
    // the tests' signals use.
    uint Notify(const QString &appName, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout) {
        calls.append({appName, icon, summary, body, actions, hints, timeout});
        return uint(calls.size()) + 40;
    }
    // Records the id and answers with NotificationClosed reason 3, the notification spec's code
    // for a close requested by CloseNotification.
    void CloseNotification(uint id) {
        closedByCall.append(id);
        emitSignal(u"NotificationClosed"_qs, {id, 3u});
    }
    QStringList GetCapabilities() { return {u"actions"_qs, u"body"_qs}; }

private:
    QDBusConnection m_bus;
};

class NotificationsTest : public RemindersTest {
protected:
    // The base SetUp must run first, since it prepares the settings and calendar folder that
    // event() writes into; every test then has a Standup at 10:00 with an alarm ten minutes
    // before.
    void SetUp() override {
        RemindersTest::SetUp();
        ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon is needed (scripts/bootstrap installs it)";
        // Two separate connections, so the client's calls and the server's signals pass through
        // the daemon as they would between processes.
        serverBus = QDBusConnection::connectToBus(bus.address(), u"reminders-server"_qs);
        clientBus = QDBusConnection::connectToBus(bus.address(), u"reminders-client"_qs);
        ASSERT_TRUE(serverBus.isConnected() && clientBus.isConnected());
        server = std::make_unique<FakeNotificationServer>(serverBus);
        event(u"standup"_qs, u"Standup"_qs, u":20260302T100000Z"_qs, u":20260302T101500Z"_qs, alarm(u":-PT10M"_qs));
    }
    // The exported object is destroyed before both named connections are dropped.
    void TearDown() override {
        server.reset();
        QDBusConnection::disconnectFromBus(u"reminders-server"_qs);
        QDBusConnection::disconnectFromBus(u"reminders-client"_qs);
    }
    // Until this runs no object or service name exists on the bus, so a Reminders started earlier
    // finds no notification server.
    void serve() {
        ASSERT_TRUE(serverBus.registerObject(DesktopNotifications::path, server.get(), QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus.registerService(DesktopNotifications::service));
    }
    // Differs from the base start() only in the bus; a connected bus there keeps the "no bus"
    // default from applying.
    std::unique_ptr<Reminders> startOnBus() {
        Reminders::Options options;
        options.bus = clientBus;
        return start(options);
    }

    PrivateBus bus;
    QDBusConnection serverBus{QString()};
    QDBusConnection clientBus{QString()};
    std::unique_ptr<FakeNotificationServer> server;
};

} // namespace

TEST_F(NotificationsTest, notifiesWithActionsAndSnoozesFromTheNotification) {
    serve();
    auto reminders = startOnBus();
    runUntil(*reminders, at(2, 9, 50));
    ASSERT_TRUE(spinUntil([&] { return server->calls.size() == 1; }));
    const FakeNotificationServer::Call &call = server->calls.first();
    EXPECT_EQ(call.appName, u"Deziv era Vad"_qs);
    EXPECT_EQ(call.icon, u"mizzpet"_qs);
    EXPECT_EQ(call.summary, u"Standup"_qs);
    EXPECT_EQ(call.body, u"Standup in 10 minutes, at 10:00"_qs);
    EXPECT_EQ(call.actions, (QStringList{u"snooze"_qs, u"Snooze 5 min"_qs, u"open-chat"_qs, u"Open Chat"_qs,
                                         u"default"_qs, u"Open Chat"_qs}));
    EXPECT_EQ(call.hints.value(u"desktop-entry"_qs).toString(), u"io.github.mizzpet.mizzpet"_qs);
    EXPECT_FALSE(call.hints.contains(u"transient"_qs));
    // A timeout of 0 asks the server to keep the notification until it is dismissed.
    EXPECT_EQ(call.timeout, 0);
    EXPECT_EQ(shown, QStringList{u"02 09:50 Standup in 10 minutes, at 10:00"_qs});

    // "default" (a click on the notification) opens the chat; Snooze brings it back in five minutes
    // and takes the bubble's line away.
    server->emitSignal(u"ActionInvoked"_qs, {41u, u"default"_qs});
    ASSERT_TRUE(spinUntil([&] { return chatOpens == 1; }));
    // 41 is the id the fake returned for the only Notify so far.
    server->emitSignal(u"ActionInvoked"_qs, {41u, u"snooze"_qs});
    ASSERT_TRUE(spinUntil([&] { return bubbleCloses == 1; }));
    ASSERT_TRUE(spinUntil([&] { return server->closedByCall == QList<uint>{41u}; }));
    // Snoozed at 09:50, five minutes later gives the next wake at 09:55.
    EXPECT_EQ(reminders->scheduler().wakeAt(), at(2, 9, 55));
    runUntil(*reminders, at(2, 9, 55));
    EXPECT_EQ(shown.last(), u"02 09:55 Standup in 5 minutes, at 10:00"_qs);
}

// Closing the bubble withdraws the notification; dismissing the notification closes the bubble.
TEST_F(NotificationsTest, bubbleAndNotificationGoTogether) {
    serve();
    event(u"review"_qs, u"Review"_qs, u":20260302T110000Z"_qs, u":20260302T113000Z"_qs);
    auto reminders = startOnBus();
    runUntil(*reminders, at(2, 9, 50));
    ASSERT_TRUE(spinUntil([&] { return server->calls.size() == 1; }));
    // Withdrawing notification 41 must not call the closeBubble hook back, hence bubbleCloses
    // stays 0.
    reminders->bubbleClosed();
    ASSERT_TRUE(spinUntil([&] { return server->closedByCall == QList<uint>{41u}; }));
    EXPECT_EQ(bubbleCloses, 0);

    runUntil(*reminders, at(2, 11));
    // Review's reminder at 11:00 is the second Notify, so its id is 42.
    ASSERT_TRUE(spinUntil([&] { return server->calls.size() == 2; }));
    server->emitSignal(u"NotificationClosed"_qs, {42u, 2u}); // dismissed on the desktop
    ASSERT_TRUE(spinUntil([&] { return bubbleCloses == 1; }));
}

// Over a fullscreen window only a passing notification goes out; the bubble waits for the window.
TEST_F(NotificationsTest, fullscreenWindowHoldsTheBubble) {
    serve();
    fullscreen = true;
    auto reminders = startOnBus();
    runUntil(*reminders, at(2, 9, 50));
    ASSERT_TRUE(spinUntil([&] { return server->calls.size() == 1; }));
    EXPECT_TRUE(server->calls.first().hints.value(u"transient"_qs).toBool());
    EXPECT_TRUE(shown.isEmpty());
    // One recheck period with the window still fullscreen keeps the bubble back.
    clock.advance(std::chrono::milliseconds(ReminderPresenter::fullscreenRecheckMs));
    EXPECT_TRUE(shown.isEmpty());
    fullscreen = false;
    clock.advance(std::chrono::milliseconds(ReminderPresenter::fullscreenRecheckMs));
    // The time stamp comes after both recheck periods, so it reads later than the 09:50 alarm.
    EXPECT_EQ(shown, QStringList{u"02 09:51 Standup in 10 minutes, at 10:00"_qs});
}

// Without a notification server (or with notifications switched off) the bubble alone speaks.
TEST_F(NotificationsTest, withoutServerTheBubbleAlone) {
    auto reminders = startOnBus();
    runUntil(*reminders, at(2, 9, 50));
    EXPECT_EQ(shown, QStringList{u"02 09:50 Standup in 10 minutes, at 10:00"_qs});
    reminders->bubbleClosed();

    serve();
    // Switched off before Review is due, so the server, now present, must still get no call.
    settings->setShowDesktopNotifications(false);
    event(u"review"_qs, u"Review"_qs, u":20260302T110000Z"_qs, u":20260302T113000Z"_qs);
    // Waits until the new Review file has been picked up alongside Standup.
    ASSERT_TRUE(spinUntil([&] { return reminders->scheduler().schedule().size() == 2; }));
    runUntil(*reminders, at(2, 11));
    EXPECT_EQ(shown.last(), u"02 11:00 Review — now"_qs);
    // Lets pending events run briefly so a late Notify would arrive before the check.
    runEventsFor(50);
    EXPECT_TRUE(server->calls.isEmpty());
}

#include "NotificationsTest.moc"
