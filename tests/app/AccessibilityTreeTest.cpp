// Reads the real program's accessibility tree from outside, as a screen reader does: a private
// session bus, the accessibility bus on it, a private X display, and a pyatspi script that walks
// the tree and presses the chat's controls.
#include "TestPaths.h"
#include "platform/UserDefaults.h"
#include "support/ChildEnvironment.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The tree-walking script's path is built from the source directory given at build time.
const QString script = QStringLiteral(MIZZPET_SOURCES_DIR "/../tests/app/atspi_tree.py");

// Reads `process`'s standard output until it holds a whole line.
QByteArray firstLine(QProcess &process, int ms) {
    QByteArray out;
    QDeadlineTimer deadline(ms);
    // Without waiting for the start, state() may still be Starting and the loop below would not
    // run at all.
    process.waitForStarted(ms);
    // The loop stops at a newline, at the deadline, or when the process exits; the 100-ms waits
    // keep the deadline checked.
    while (!out.contains('\n') && !deadline.hasExpired() && process.state() == QProcess::Running) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
    }
    // The result is empty when no whole line came in time, and both callers treat that as a failed
    // start.
    return out.contains('\n') ? out.left(out.indexOf('\n')).trimmed() : QByteArray();
}

QByteArray localOllamaSettings(const QUrl &endpoint) {
    // These settings point the app at a local model server at endpoint, which the tests set to the
    // loopback server.
    const QJsonObject settings{{QStringLiteral("provider"), QStringLiteral("localOllama")},
                               {QStringLiteral("gatewayModel"), QStringLiteral("google/gemini-3.5-flash-lite")},
                               {QStringLiteral("ollamaModel"), QString()},
                               {QStringLiteral("ollamaEndpoint"), endpoint.toString()}};
    return QJsonDocument(settings).toJson(QJsonDocument::Compact);
}

class AccessibilityTree : public ::testing::Test {
protected:
    void SetUp() override {
        // findExecutable with a path list searches only those two directories, not PATH.
        launcher = QStandardPaths::findExecutable(QStringLiteral("at-spi-bus-launcher"),
                                                  {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")});
        // Missing tools skip the test instead of failing it.
        for (const QString &needed : {QStringLiteral("Xvfb"), QStringLiteral("dbus-daemon")})
            if (QStandardPaths::findExecutable(needed).isEmpty()) GTEST_SKIP() << needed.toStdString() << " is missing";
        if (launcher.isEmpty()) GTEST_SKIP() << "at-spi-bus-launcher (at-spi2-core) is missing";
        if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0)
            GTEST_SKIP() << "python3-pyatspi is missing";
        ASSERT_TRUE(home.isValid());
        env = isolatedEnvironment(home);
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        // Access is limited to the owner, as the XDG base directory spec requires of
        // XDG_RUNTIME_DIR.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // An inherited accessibility bus address would bypass the private buses. With it removed,
        // the address is asked of the session bus.
        env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));

        // --print-address=1 writes the bus address to standard output, where firstLine reads it.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        const QByteArray address = firstLine(bus, 20000);
        ASSERT_FALSE(address.isEmpty()) << "the private session bus did not start";
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));

        // -displayfd 1: the server picks a free display and writes its number.
        xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                            QStringLiteral("0"), QStringLiteral("800x600x24"),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QByteArray display = firstLine(xvfb, 20000);
        ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
        // The reported number becomes a display name once a colon is put before it.
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));

        a11yBus.setProcessEnvironment(env);
        // The launcher runs with env, so it registers on the private session bus and uses the
        // private display.
        a11yBus.start(launcher, {QStringLiteral("--launch-immediately")});
        ASSERT_TRUE(a11yBus.waitForStarted(10000));
        // The app asks the session bus for the accessibility bus as it starts: wait for it.
        QDBusConnection session = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("a11y-test"));
        QDeadlineTimer deadline(20000);
        // Polls every 50 ms until the name appears, 20 s pass, or the launcher exits.
        while (!session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")) && !deadline.hasExpired() &&
               a11yBus.state() == QProcess::Running)
            QThread::msleep(50);
        // The name is checked once more, because the loop may also have ended by timeout or by the
        // launcher exiting.
        const bool registered = session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"));
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y-test"));
        ASSERT_TRUE(registered) << "the accessibility bus did not start: " << a11yBus.readAllStandardError().constData();
    }

    void TearDown() override {
        // Processes stop in reverse order of starting, the app before the display and buses it
        // uses. Each gets 10 s to end after terminate before it is killed.
        for (QProcess *process : {&app, &a11yBus, &xvfb, &bus}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) process->kill();
        }
    }

    void startApp(const QUrl &ollama) {
        QSettingsUserDefaults defaults(home.filePath(QStringLiteral(".config/MizzPet/MizzPet.conf")));
        // The settings are written before the launch, so they are in the file when the app starts.
        defaults.setData(QStringLiteral("modelSettings"), localOllamaSettings(ollama));
        QProcessEnvironment appEnv = env;
        // xcb puts the app on the private X display.
        appEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Turns on Qt's AT-SPI bridge even when no screen reader has asked for it.
        appEnv.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        app.setProcessEnvironment(appEnv);
        app.start(QStringLiteral(MIZZPET_BINARY_DIR "/mizzpet"), {}); // a launch by hand opens the chat
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    // The script's JSON lines; it waits for the tree itself (ATSPI_TIMEOUT).
    QList<QJsonObject> runScript(const QStringList &arguments) {
        QProcess walker;
        QProcessEnvironment walkerEnv = env;
        // The script's 60-s limit stays below the 90-s wait, which leaves room for it to finish
        // and print before being cut off.
        walkerEnv.insert(QStringLiteral("ATSPI_TIMEOUT"), QStringLiteral("60"));
        walker.setProcessEnvironment(walkerEnv);
        walker.start(python, QStringList{script} + arguments);
        const bool finished = walker.waitForFinished(90000);
        QList<QJsonObject> lines;
        for (const QByteArray &line : walker.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) lines << QJsonDocument::fromJson(line).object();
        // EXPECT rather than ASSERT, so the parsed lines are still returned. The message carries
        // both the script's and the app's error output.
        EXPECT_TRUE(finished && walker.exitCode() == 0)
            << "exit " << walker.exitCode() << ": " << walker.readAllStandardError().constData()
            << app.readAllStandardError().constData();
        return lines;
    }

    const QString python = QStringLiteral("/usr/bin/python3"); // the system's, with its pyatspi
    QString launcher;
    QTemporaryDir home;
    QProcessEnvironment env;
    QProcess bus, xvfb, a11yBus, app;
};

} // namespace

TEST_F(AccessibilityTree, EveryControlHasItsRoleNameAndActions) {
    LoopbackServer server;
    server.script("/api/tags", {LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")))});
    startApp(server.url());
    // The script is given a mode, the app's name and the names to look for. Each line read back is
    // searched as a node with a role, name, description and actions.
    const QList<QJsonObject> nodes =
        runScript({QStringLiteral("tree"), QStringLiteral("MizzPet"), QStringLiteral("Dodav, your desktop cat"),
                   QStringLiteral("Message"), QStringLiteral("Send"), QStringLiteral("Status")});

    struct Control {
        const char *role, *name;
        std::vector<const char *> actions;
    };
    // Each expected control is listed with its role as AT-SPI names it and the actions it must at
    // least offer; extra actions are allowed.
    const Control controls[] = {
        {"push button", "Dodav, your desktop cat", {"Press", "ShowMenu", "SetFocus"}},
        {"label", "Conversation", {}}, // read-only text
        {"text", "Message", {"SetFocus"}},
        {"push button", "Send", {"Press", "SetFocus"}},
        {"push button", "Memory", {"Press", "SetFocus"}},
        {"push button", "Settings", {"Press", "SetFocus"}},
        {"push button", "Close", {"Press", "SetFocus"}},
        {"label", "Status", {}},
    };
    for (const Control &control : controls) {
        const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const QJsonObject &node) {
            return node.value(QStringLiteral("role")).toString() == QLatin1String(control.role) &&
                   node.value(QStringLiteral("name")).toString() == QString::fromUtf8(control.name);
        });
        // A missing control ends the test here, since the checks below read the found node.
        ASSERT_NE(found, nodes.end()) << control.role << " " << control.name;
        EXPECT_FALSE(found->value(QStringLiteral("description")).toString().isEmpty()) << control.name;
        QStringList actions;
        for (const QJsonValue &action : found->value(QStringLiteral("actions")).toArray()) actions << action.toString();
        // Each listed action must be among the node's actions; their order does not matter.
        for (const char *action : control.actions)
            EXPECT_TRUE(actions.contains(QLatin1String(action))) << control.name << " lacks " << action;
    }
    // The live status, named by its latest news, is there with its description.
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const QJsonObject &node) {
        // The status bar is matched by role alone, because its name changes with its news.
        return node.value(QStringLiteral("role")).toString() == QLatin1String("status bar") &&
               !node.value(QStringLiteral("description")).toString().isEmpty();
    }));
}

TEST_F(AccessibilityTree, AReplyIsToldOnceWhenComplete) {
    LoopbackServer server;
    server.script("/api/tags", {LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")))});
    LoopbackServer::Reply first = LoopbackServer::json(fixture(QStringLiteral("wire/ollama-chat-reply-stream.ndjson")));
    // Sent with the NDJSON content type, as a stream of one JSON object per line.
    first.contentType = "application/x-ndjson";
    // The second reply streams one piece of text and then a final line marked done.
    LoopbackServer::Reply second = LoopbackServer::json(
        R"({"model":"llama3.2","message":{"role":"assistant","content":"Purr."},"done":false})"
        "\n"
        R"({"model":"llama3.2","message":{"role":"assistant","content":""},"done":true,"done_reason":"stop"})"
        "\n");
    second.contentType = "application/x-ndjson";
    // Two chat replies are scripted, one for each message the script sends.
    server.script("/api/chat", {first, second});
    server.script("/api/embed", {LoopbackServer::json(fixture(QStringLiteral("wire/ollama-embed.json")))});
    startApp(server.url());

    // The second message is sent once the first reply's news came; its own news marks the end
    // of what the first could have sent.
    const QList<QJsonObject> news =
        runScript({QStringLiteral("say"), QStringLiteral("MizzPet"), QStringLiteral("Hello there, cat"),
                   QStringLiteral("And now?")});
    QStringList told;
    for (const QJsonObject &line : news) told << line.value(QStringLiteral("name")).toString();
    // Exactly two announcements are expected, one per completed reply and none for the streamed
    // pieces that came before.
    ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("Hello! How are you today?"))) << told[0].toStdString();
    EXPECT_TRUE(told[1].contains(QStringLiteral("Purr."))) << told[1].toStdString();
}
