// One cat per user, with real processes: a second launch hands its --say text to the running
// cat and exits; a socket left by a crashed run is taken over. Also --help and --version.
#include "TestPaths.h"
#include "platform/UserDefaults.h"
#include "support/ChildEnvironment.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <mizzpet_version.h>

namespace {

// MIZZPET_BINARY_DIR comes from the build, so these tests start the real application binary as
// separate processes.
const QString program = QStringLiteral(MIZZPET_BINARY_DIR "/mizzpet");

// Each test gets its own home directory, a loopback server answering as Ollama, and a runtime
// directory in which the app creates mizzpet.socket.
class OneCat : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // tags gets a scripted list of replies, while chat and embed get handlers that answer
        // every request with the same fixture.
        server.script("/api/tags", {LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")))});
        server.route("/api/chat", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-chat-reply.json")));
        });
        server.route("/api/embed", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-embed.json")));
        });
        // The settings are written where the app reads them inside the isolated home: provider
        // local Ollama, no Ollama model chosen, and the endpoint set to the loopback server.
        QSettingsUserDefaults defaults(home.filePath(QStringLiteral(".config/MizzPet/MizzPet.conf")));
        const QJsonObject settings{{QStringLiteral("provider"), QStringLiteral("localOllama")},
                                   {QStringLiteral("gatewayModel"), QStringLiteral("google/gemini-3.5-flash-lite")},
                                   {QStringLiteral("ollamaModel"), QString()},
                                   {QStringLiteral("ollamaEndpoint"), server.url().toString()}};
        defaults.setData(QStringLiteral("modelSettings"), QJsonDocument(settings).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(QDir().mkpath(runtime));
        // The runtime directory is made owner-only before the app is started and places its socket
        // there.
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // XDG_RUNTIME_DIR decides where the socket lives, and the offscreen platform lets the app
        // start without a display.
        env = isolatedEnvironment(home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void start(QProcess &app, const QStringList &args = {}) {
        app.setProcessEnvironment(env);
        app.start(program, args);
        ASSERT_TRUE(app.waitForStarted(10000));
    }

    // Waits until `app` listens for later launches.
    bool listening(QProcess &app) {
        // Polls for up to 20 s in steps of at most 50 ms; the output is never read here, so
        // waitForReadyRead only paces the loop. The loop stops early if the app exits, so a failed
        // start returns false instead of waiting out the deadline.
        QDeadlineTimer deadline(20000);
        while (!QFileInfo::exists(socket) && !deadline.hasExpired() && app.state() == QProcess::Running)
            app.waitForReadyRead(50);
        return QFileInfo(socket).exists() && app.state() == QProcess::Running;
    }

    // Runs a launch to its end and gives its exit code (-1 when it does not end by itself).
    int runToEnd(const QStringList &args) {
        QProcess second;
        start(second, args);
        // A launch still running after 20 s is killed, and both that and a crash give −1, which no
        // check expects.
        if (!second.waitForFinished(20000)) {
            second.kill();
            second.waitForFinished();
            return -1;
        }
        return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
    }

    // Gathers stdout until "--- end" appears, 60 s pass or the app exits; whatever was gathered is
    // returned in every case, so a failing check can print it.
    static QByteArray transcript(QProcess &app) {
        QByteArray out;
        QDeadlineTimer deadline(60000);
        while (!out.contains("--- end") && !deadline.hasExpired() && app.state() == QProcess::Running) {
            app.waitForReadyRead(200);
            out += app.readAllStandardOutput();
        }
        return out;
    }

    static void stop(QProcess &app) {
        // terminate is tried first, kill after 5 s, and the final wait collects the process either
        // way.
        app.terminate();
        if (!app.waitForFinished(5000)) app.kill();
        app.waitForFinished();
    }

    QTemporaryDir home;
    LoopbackServer server;
    QString runtime = home.filePath(QStringLiteral("runtime"));
    QString socket = runtime + QStringLiteral("/mizzpet.socket");
    QProcessEnvironment env;
};

TEST_F(OneCat, ASecondLaunchHandsItsTextToTheRunningCatAndExits) {
    QProcess first;
    start(first);
    ASSERT_TRUE(listening(first)) << first.readAllStandardError().constData();
    // Only the user may connect.
    EXPECT_EQ(QFileInfo(socket).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());

    // The second launch must exit 0 after handing over its text; the text and the fixture's reply
    // then appear in the first app's transcript.
    EXPECT_EQ(runToEnd({QStringLiteral("--say"), QStringLiteral("Hello from the second launch")}), 0);
    const QByteArray out = transcript(first);
    EXPECT_TRUE(out.contains("Hello from the second launch")) << out.constData();
    EXPECT_TRUE(out.contains("Hello! How are you today?")) << out.constData();

    // A plain second launch only brings the chat forward; the first cat goes on.
    EXPECT_EQ(runToEnd({}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // --toggle-chat is handed over too (X11DesktopTest sees the chat close and open).
    EXPECT_EQ(runToEnd({QStringLiteral("--toggle-chat")}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    stop(first);
}

// kill leaves the socket file behind. The next launch must find nobody answering on it, run its
// own --say turn, and then answer a further plain launch, which exits 0.
TEST_F(OneCat, ASocketLeftByACrashIsTakenOver) {
    QProcess crashed;
    start(crashed);
    ASSERT_TRUE(listening(crashed));
    crashed.kill();
    crashed.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(socket)); // nobody answers on it now

    QProcess next;
    start(next, {QStringLiteral("--say"), QStringLiteral("Hello after a crash")});
    const QByteArray out = transcript(next);
    EXPECT_TRUE(out.contains("Hello after a crash")) << out.constData() << next.readAllStandardError().constData();
    ASSERT_EQ(next.state(), QProcess::Running);
    // The new cat listens in its place.
    EXPECT_EQ(runToEnd({}), 0);
    EXPECT_EQ(next.state(), QProcess::Running);
    stop(next);
}

// Every option must print its text and exit 0 with xcb chosen and no display set, so none of them
// may start the window system.
TEST(CommandLine, HelpAndVersionPrintAndExitWithoutADisplay) {
    QTemporaryDir home;
    QProcessEnvironment env = isolatedEnvironment(home);
    // The window system would fail to start here: nothing of it may be needed.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const struct {
        QString option;
        QList<QByteArray> shown;
    } cases[] = {
        {QStringLiteral("--version"), {"mizzpet " MIZZPET_VERSION}},
        {QStringLiteral("-v"), {"mizzpet " MIZZPET_VERSION}},
        {QStringLiteral("--help"),
         {"Usage:", "--say <text>", "--screenshot <file.png>", "--report-startup", "--toggle-chat", "--version"}},
        {QStringLiteral("-h"), {"Usage:", "--help"}},
    };
    for (const auto &c : cases) {
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(program, {c.option});
        ASSERT_TRUE(app.waitForFinished(10000)) << qPrintable(c.option);
        const QByteArray out = app.readAllStandardOutput();
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << qPrintable(c.option);
        EXPECT_EQ(app.exitCode(), 0) << qPrintable(c.option) << app.readAllStandardError().constData();
        for (const QByteArray &text : c.shown)
            EXPECT_TRUE(out.contains(text)) << qPrintable(c.option) << out.constData();
    }
    QProcess wrong;
    wrong.setProcessEnvironment(env);
    wrong.start(program, {QStringLiteral("--no-such-option")});
    ASSERT_TRUE(wrong.waitForFinished(10000));
    // An unknown option must exit non-zero and name itself on stderr.
    EXPECT_NE(wrong.exitCode(), 0);
    EXPECT_TRUE(wrong.readAllStandardError().contains("no-such-option"));
}

} // namespace
