/*
 * Exercises the platform layer against real local resources: an HTTP client talking to an
 * in-process loopback server, system and manual clocks, a settings file, an info file overridden
 * by the environment, file writes, a child shell process, and platform-dependent wording. Async
 * calls return QCoro tasks, and await() blocks the test until each finishes, so every test reads
 * as straight-line code. Loopback servers are scripted per path with a list of replies that later
 * requests receive in order, and they record the requests they get for later checks.
 */
#include "model/MizzError.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/HttpClient.h"
#include "platform/ProcessRunner.h"
#include "platform/UserDefaults.h"
#include "platform/Wording.h"
#include "support/Await.h"
#include "support/LoopbackServer.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
// Sets a JSON content type as the only header, so the echo test can check that exactly this header
// reaches the server and nothing else, such as a cookie, is added.
HttpRequest post(const QUrl &url, QByteArray body) {
    HttpRequest r;
    r.url = url;
    r.method = "POST";
    r.headers = {{"Content-Type", "application/json"}};
    r.body = std::move(body);
    return r;
}
} // namespace

TEST(HttpClient, ReturnsStatusAndBodyAndSendsHeaders) {
    LoopbackServer server;
    // A 404 carrying a body must come back as an ordinary response with status and body, not as an
    // exception, so callers can read the error text.
    server.script("/echo", {LoopbackServer::json(R"({"error":"nope"})", 404)});
    QtHttpClient client;
    QUrl url = server.url();
    url.setPath(QStringLiteral("/echo"));
    const HttpResponse reply = await(client.send(post(url, "{\"a\":1}")));
    EXPECT_EQ(reply.statusCode, 404);
    EXPECT_EQ(reply.body, QByteArray(R"({"error":"nope"})"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "{\"a\":1}");
    EXPECT_EQ(server.requests()[0].header("Content-Type"), "application/json");
    // An absent header reads as empty text, so this asserts that the client sends no cookie.
    EXPECT_EQ(server.requests()[0].header("Cookie"), "");
}

TEST(HttpClient, RefusedConnectionIsATransportError) {
    int port;
    {
        // The server lives only inside this block; once it is destroyed, its port has nothing
        // listening and a connection to it is refused.
        LoopbackServer server;
        port = server.port();
    }
    QtHttpClient client;
    HttpRequest r;
    r.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    EXPECT_THROW(await(client.send(r)), TransportError);
}

TEST(HttpClient, SilentServerTimesOut) {
    LoopbackServer server;
    LoopbackServer::Reply hang;
    hang.hang = true;
    server.script("/slow", {hang});
    QtHttpClient client;
    HttpRequest r;
    r.url = server.url();
    r.url.setPath(QStringLiteral("/slow"));
    // The hanging reply never sends a byte, so only this 300 ms timer can end the request, and the
    // short value keeps the test quick.
    r.timeout = 300ms;
    try {
        await(client.send(r));
        FAIL() << "expected a timeout";
    } catch (const TransportError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The request timed out."));
    }
}

TEST(HttpClient, CancelAbortsTheRequest) {
    LoopbackServer server;
    LoopbackServer::Reply hang;
    hang.hang = true;
    server.script("/slow", {hang});
    QtHttpClient client;
    HttpRequest r;
    r.url = server.url();
    r.url.setPath(QStringLiteral("/slow"));
    CancellationToken token;
    // The token is captured by value, so its copies must share one cancellation state, or
    // cancelling from the timer would never reach the request.
    QTimer::singleShot(50, [token] { token.cancel(); });
    EXPECT_THROW(await(client.send(r, token)), TransportError);
}

TEST(HttpClient, RepliesArriveWholeUpToTheRequestCap) {
    LoopbackServer server;
    // Highly compressible: a server that compresses it must not shrink it past the cap or cut it.
    server.script("/big", {LoopbackServer::json(QByteArray(12 * 1024 * 1024, 'x')),
                           LoopbackServer::json(QByteArray(17 * 1024 * 1024, 'x')), LoopbackServer::json("small")});
    QtHttpClient client;
    HttpRequest r;
    r.url = server.url();
    r.url.setPath(QStringLiteral("/big"));
    // With a 16 MiB cap, the 12 MiB reply fits whole, and the 17 MiB reply is 1 MiB over and must
    // be refused.
    r.maxReplyBytes = 16 * 1024 * 1024;
    EXPECT_EQ(await(client.send(r)).body.size(), 12 * 1024 * 1024);
    try {
        await(client.send(r));
        FAIL() << "expected a refusal";
    } catch (const ReplyTooLargeError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("The server’s reply was larger than 16 MiB."));
    }
    // After a refusal the client still works: the third scripted reply arrives intact.
    EXPECT_EQ(await(client.send(r)).body, QByteArray("small"));
}

TEST(Clock, SystemSleepCompletesAndCancels) {
    SystemClock clock;
    // sleep yields true when it ran its full length and false when it was cancelled.
    EXPECT_TRUE(await(clock.sleep(10ms)));
    CancellationToken token;
    QTimer::singleShot(20, [token] { token.cancel(); });
    // Cancelled after 20 ms, long before the 10 s are up, so the result is false and the test ends
    // quickly.
    EXPECT_FALSE(await(clock.sleep(10s, token)));
}

TEST(Clock, ManualClockWakesSleepersInOrder) {
    ManualClock clock(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc()));
    std::vector<int> woke;
    auto sleeper = [](ManualClock &c, std::chrono::milliseconds d, std::vector<int> &log, int id) -> QCoro::Task<> {
        co_await c.sleep(d);
        log.push_back(id);
    };
    // a sleeps 200 ms and b 100 ms; they are started in reverse order to show that sleepers wake
    // by deadline, not by start order.
    auto a = sleeper(clock, 200ms, woke, 2);
    auto b = sleeper(clock, 100ms, woke, 1);
    // At 150 ms only b's 100 ms deadline has passed; the next 50 ms reaches a's 200 ms.
    clock.advance(150ms);
    EXPECT_EQ(woke, std::vector<int>{1});
    clock.advance(50ms);
    EXPECT_EQ(woke, (std::vector<int>{1, 2}));
    // now() is the start time plus the 200 ms advanced in total.
    EXPECT_EQ(clock.now(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 200), QTimeZone::utc()));
}

TEST(UserDefaults, DataAndDatesSurviveAndMissingIsAbsent) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.conf"));
    const QDateTime when(QDate(2026, 12, 12), QTime(20, 30), QTimeZone::utc());
    {
        QSettingsUserDefaults defaults(path);
        EXPECT_FALSE(defaults.data(QStringLiteral("k")).has_value());
        defaults.setData(QStringLiteral("k"), QByteArray("{\"x\":1}"));
        defaults.setDate(QStringLiteral("t"), when);
    }
    // A second instance on the same path shows that the values went through the file, not only
    // into the first instance.
    QSettingsUserDefaults again(path);
    EXPECT_EQ(again.data(QStringLiteral("k")), QByteArray("{\"x\":1}"));
    EXPECT_EQ(again.date(QStringLiteral("t")), when);
    // Bytes stored under k do not read back as a date; they give no value.
    EXPECT_FALSE(again.date(QStringLiteral("k")).has_value());
}

TEST(BundleInfo, ReadsInfoJsonAndEnvironmentWins) {
    QTemporaryDir dir;
    QFile info(dir.filePath(QStringLiteral("Info.json")));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(R"({"MizzGatewayAPIKey":"from-file","ZavudIdazurOrazADI":7})");
    info.close();
    {
        DefaultBundleInfo bundle(info.fileName());
        EXPECT_EQ(bundle.value(QStringLiteral("MizzGatewayAPIKey")), QStringLiteral("from-file"));
        EXPECT_FALSE(bundle.value(QStringLiteral("ZavudIdazurOrazADI")).has_value()); // not text
        // The file lacks this key, yet it has a value, so it comes from somewhere other than
        // Info.json.
        EXPECT_TRUE(bundle.value(QStringLiteral("CFBundleShortVersionString")).has_value());
        EXPECT_FALSE(bundle.value(QStringLiteral("Nope")).has_value());
    }
    // An environment variable of the same name wins over the file; it is removed afterwards so the
    // rest of the run sees only the file.
    qputenv("MizzGatewayAPIKey", "from-env");
    DefaultBundleInfo bundle(info.fileName());
    EXPECT_EQ(bundle.value(QStringLiteral("MizzGatewayAPIKey")), QStringLiteral("from-env"));
    qunsetenv("MizzGatewayAPIKey");
}

TEST(Files, AtomicWriteReplacesWhole) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a/b"));
    // Neither a nor b exists yet, so createDirectory must make the intermediate folder too.
    ASSERT_TRUE(Files::createDirectory(folder));
    const QString file = folder + QStringLiteral("/f.json");
    ASSERT_TRUE(Files::writeFileAtomically(file, "one"));
    // The second write replaces the whole content, leaving nothing of "one".
    ASSERT_TRUE(Files::writeFileAtomically(file, "two"));
    EXPECT_EQ(Files::readFile(file), QByteArray("two"));
    EXPECT_FALSE(Files::readFile(folder + QStringLiteral("/missing")).has_value());
    // Writing does not create missing parent folders; it reports failure instead.
    EXPECT_FALSE(Files::writeFileAtomically(dir.filePath(QStringLiteral("no/such/dir/f")), "x"));
}

TEST(ProcessRunner, CapturesBothPipesAndExitStatus) {
    QtProcessRunner runner;
    // Writes more than a pipe buffer to both streams: must not stall.
    const ProcessResult r = await(runner.run(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"),
         QStringLiteral("head -c 200000 /dev/zero; head -c 100000 /dev/zero >&2; echo -n \"$1\" >&2; exit 3"),
         QStringLiteral("sh"), QStringLiteral("-- arg")}));
    // "sh" fills $0, so $1 is "-- arg", and the dashes and the space must reach the script
    // unsplit; 300000 bytes across both pipes must not stall the read.
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitStatus, 3);
    EXPECT_EQ(r.standardOutput.size(), 200000);
    EXPECT_TRUE(r.standardError.endsWith("-- arg"));
    // A program that cannot start reports started as false rather than throwing.
    const ProcessResult missing = await(runner.run(QStringLiteral("/nonexistent/program"), {}));
    EXPECT_FALSE(missing.started);
}

TEST(Wording, PicksTheTextOfThePlatformInUse) {
#ifdef Q_OS_MACOS
    EXPECT_EQ(Wording::current(), Platform::macOS);
#else
    EXPECT_EQ(Wording::current(), Platform::linuxDesktop);
#endif
    // setCurrentForTesting overrides detection; pick returns its first text on macOS and its
    // second elsewhere, for both UTF-16 literals and QStrings.
    for (Platform platform : {Platform::macOS, Platform::linuxDesktop}) {
        Wording::setCurrentForTesting(platform);
        const QString expected = platform == Platform::macOS ? QStringLiteral("Apple Notes") : QStringLiteral("Notes");
        EXPECT_EQ(Wording::pick(u"Apple Notes", u"Notes"), expected);
        EXPECT_EQ(Wording::pick(QStringLiteral("Apple Notes"), QStringLiteral("Notes")), expected);
    }
    // nullopt restores detection, so later tests see the real platform.
    Wording::setCurrentForTesting(std::nullopt);
}
