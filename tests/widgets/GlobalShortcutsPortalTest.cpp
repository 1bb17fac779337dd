// The chat key through the global-shortcuts portal, against a fake portal on a private session
// bus that records what it is asked and answers as the desktop's portal does.
#include "support/Await.h"
#include "widgets/GlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A dbus-daemon of its own for one test.
class PrivateBus {
public:
    // Starts a session-config daemon in the foreground that prints its address on standard output.
    // If it fails to start, the address stays empty, and the fixture asserts against that. The
    // wait also ends when the daemon exits, so a daemon that dies early gives an empty address.
    PrivateBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000)) return;
        spinUntil([this] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; });
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Terminates the daemon and waits up to 3 s for it, so it does not outlive the test that owns
    // it.
    ~PrivateBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

// This is the session handle that the fake returns from CreateSession. The first fixture test
// checks that BindShortcuts is called on exactly this path, and `activate` sends to it to reach
// the bound session.
const QString sessionPath = QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/s");

// The portal's global shortcuts: records each call; each request is answered by a Response on
// the request object its token names, with `answer` as the response code.
class FakePortal : public QDBusVirtualObject {
public:
    // Replies and signals go out over this connection, which is the one that claims
    // org.freedesktop.portal.Desktop in `servePortal`.
    explicit FakePortal(QDBusConnection bus) : m_bus(bus) {}

    // `session`, `shortcutId` and `trigger` are filled only for BindShortcuts. The last two hold
    // the last entry of the shortcut array, which is the only one when just the chat key is bound.
    struct Call {
        QString member;
        QString session;
        QString shortcutId, trigger;
    };
    std::vector<Call> calls;
    // This is the code put first in every Response. The refusal test sets it to 1.
    uint answer = 0;

    QString introspect(const QString &) const override { return {}; }
    // Returning false lets any other interface or member go unhandled. The options map, which
    // holds `handle_token`, is argument 0 for CreateSession and argument 3 for BindShortcuts.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override {
        if (message.interface() != QLatin1String("org.freedesktop.portal.GlobalShortcuts")) return false;
        Call call{message.member(), {}, {}, {}};
        const QVariantList args = message.arguments();
        QVariantMap options;
        if (message.member() == QLatin1String("CreateSession")) {
            options = qdbus_cast<QVariantMap>(args.value(0));
        } else if (message.member() == QLatin1String("BindShortcuts")) {
            // Argument 0 of BindShortcuts is the session handle the app got back from
            // CreateSession.
            call.session = args.value(0).value<QDBusObjectPath>().path();
            const QDBusArgument shortcuts = args.value(1).value<QDBusArgument>();
            // The shortcut list arrives as a QDBusArgument array of (id, properties) structures.
            // It is read entry by entry, and each entry overwrites `shortcutId` and `trigger`.
            shortcuts.beginArray();
            while (!shortcuts.atEnd()) {
                QVariantMap properties;
                shortcuts.beginStructure();
                shortcuts >> call.shortcutId >> properties;
                shortcuts.endStructure();
                call.trigger = properties.value(QStringLiteral("preferred_trigger")).toString();
            }
            shortcuts.endArray();
            options = qdbus_cast<QVariantMap>(args.value(3));
        } else {
            return false;
        }
        calls.push_back(call);
        // The request path is built from the caller's unique name and its token. For example,
        // ":1.5" loses its colon and becomes "1_5", giving ".../request/1_5/<handle_token>". A
        // client that works out the path from its own name and token can therefore listen there.
        QString sender = message.service().mid(1);
        sender.replace(u'.', u'_');
        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The method reply carrying the request path is sent before the Response signal on that
        // path.
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response =
            QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        QVariantMap results;
        // Only a CreateSession result carries `session_handle`. The BindShortcuts results map is
        // empty.
        if (call.member == QLatin1String("CreateSession"))
            results.insert(QStringLiteral("session_handle"), sessionPath);
        // The response code goes first, then the results map.
        response << answer << results;
        m_bus.send(response);
        return true;
    }

    // The desktop saw the key pressed.
    void activate(const QString &session, const QString &id) {
        // Activated is sent from the portal object with a session handle, the shortcut id, a fixed
        // timestamp of 1234 and empty options. Any listener on the bus gets every one, whatever
        // session or id it names.
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
                                                         QStringLiteral("Activated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(1234) << QVariantMap();
        m_bus.send(signal);
    }

private:
    QDBusConnection m_bus;
};

// Counts every Activated heard on a connection, whatever its content.
class SignalCount : public QObject {
    Q_OBJECT
public:
    int heard = 0;
public Q_SLOTS:
    // Counts every delivery on the app connection whatever its arguments. The test uses it to know
    // that all Activated signals have arrived before it checks what the shortcut object made of
    // them.
    void activated() { ++heard; }
};

struct PortalFixture : ::testing::Test {
    // `bus` is already constructed when this runs. The two named connections give the app under
    // test and the fake portal their own unique names on the private bus. The portal is not served
    // yet; each test decides that through `servePortal`.
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing (scripts/bootstrap installs it)";
        ASSERT_FALSE(bus.address().isEmpty());
        app = QDBusConnection::connectToBus(bus.address(), QStringLiteral("shortcuts-app"));
        desktop = QDBusConnection::connectToBus(bus.address(), QStringLiteral("shortcuts-portal"));
        ASSERT_TRUE(app.isConnected() && desktop.isConnected());
        portal = std::make_unique<FakePortal>(desktop);
    }
    // `shortcuts` is destroyed first, while the app connection is still open. The virtual object
    // is unregistered before the fixture's `portal` member is destroyed.
    void TearDown() override {
        shortcuts.reset();
        desktop.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("shortcuts-app"));
        QDBusConnection::disconnectFromBus(QStringLiteral("shortcuts-portal"));
    }
    // Registers the object, then claims the name. Until this call the name has no owner, which is
    // the no-portal case.
    void servePortal() {
        ASSERT_TRUE(desktop.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get()));
        ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    }
    // Binds `key` and waits for the outcome.
    std::optional<bool> bind(const QKeySequence &key) {
        std::optional<bool> outcome;
        QObject context;
        QObject::connect(shortcuts.get(), &GlobalShortcutsPortal::boundChanged, &context,
                         [&outcome](bool bound) { outcome = bound; });
        shortcuts->bind(key);
        spinUntil([&] { return outcome.has_value(); });
        return outcome;
    }

    // `bus` is declared first, so its daemon is running before SetUp connects to it.
    PrivateBus bus;
    QDBusConnection app{QString()}, desktop{QString()};
    std::unique_ptr<FakePortal> portal;
    std::unique_ptr<GlobalShortcutsPortal> shortcuts;
};

} // namespace

// The expected notation lists modifiers with SHIFT before LOGO and writes a letter key or space in
// lower case, as in "SHIFT+LOGO+k". An empty sequence gives an empty trigger.
TEST(GlobalShortcutsPortalTrigger, NamesTheKeyAsTheShortcutsNotationDoes) {
    const std::pair<QKeySequence, const char *> rows[] = {
        {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space), "CTRL+ALT+space"},
        {QKeySequence(Qt::META | Qt::SHIFT | Qt::Key_K), "SHIFT+LOGO+k"},
        {QKeySequence(Qt::CTRL | Qt::Key_F5), "CTRL+F5"},
        {QKeySequence(Qt::ALT | Qt::Key_7), "ALT+7"},
        {QKeySequence(), ""},
    };
    for (const auto &[key, trigger] : rows)
        EXPECT_EQ(GlobalShortcutsPortal::trigger(key).toStdString(), trigger) << key.toString().toStdString();
}

TEST_F(PortalFixture, BindsTheChatKeyAndTogglesOnActivated) {
    servePortal();
    shortcuts = std::make_unique<GlobalShortcutsPortal>(app);
    ASSERT_EQ(bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space)), std::optional<bool>(true));
    EXPECT_TRUE(shortcuts->isBound());
    // A successful bind takes exactly two portal calls: one session and one bind.
    ASSERT_EQ(portal->calls.size(), 2u);
    EXPECT_EQ(portal->calls[0].member, QStringLiteral("CreateSession"));
    EXPECT_EQ(portal->calls[1].member, QStringLiteral("BindShortcuts"));
    EXPECT_EQ(portal->calls[1].session, sessionPath);
    EXPECT_EQ(portal->calls[1].shortcutId, QStringLiteral("toggle-chat"));
    EXPECT_EQ(portal->calls[1].trigger, QStringLiteral("CTRL+ALT+space"));

    int activations = 0;
    QObject::connect(shortcuts.get(), &GlobalShortcutsPortal::activated, [&activations] { ++activations; });
    SignalCount count;
    ASSERT_TRUE(app.connect(QString(), QStringLiteral("/org/freedesktop/portal/desktop"),
                            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"),
                            &count, SLOT(activated())));
    // Another shortcut or another session's is not ours.
    portal->activate(sessionPath, QStringLiteral("something-else"));
    // This targets the right id but a different session path.
    portal->activate(QStringLiteral("/org/freedesktop/portal/desktop/session/1_1/other"), QStringLiteral("toggle-chat"));
    portal->activate(sessionPath, QStringLiteral("toggle-chat"));
    portal->activate(sessionPath, QStringLiteral("toggle-chat"));
    // `count` hears every Activated on the app connection, so reaching 4 means all four were
    // delivered. Only the last two match the bound session and the "toggle-chat" id, hence 2.
    ASSERT_TRUE(spinUntil([&] { return count.heard == 4; }));
    EXPECT_EQ(activations, 2);
}

TEST_F(PortalFixture, ARefusalOrNoPortalLeavesTheKeyUnbound) {
    shortcuts = std::make_unique<GlobalShortcutsPortal>(app);
    // No service owns the portal name yet, so the bind is expected to resolve false.
    EXPECT_EQ(bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space)), std::optional<bool>(false)); // no portal
    servePortal();
    // A non-zero code in CreateSession's Response is expected to end the attempt.
    portal->answer = 1; // the user cancelled
    EXPECT_EQ(bind(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Space)), std::optional<bool>(false));
    EXPECT_FALSE(shortcuts->isBound());
    // Only the refused CreateSession is recorded: the first attempt reached no portal, and the
    // second stopped before BindShortcuts.
    EXPECT_EQ(portal->calls.size(), 1u); // no session, nothing to bind
}

#include "GlobalShortcutsPortalTest.moc"
