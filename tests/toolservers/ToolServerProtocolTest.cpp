// The protocol against the scripted server, which answers as the recorded reference servers did.

#include "ToolServerSupport.h"

#include "toolservers/McpTransport.h"

#include <csignal>

using namespace std::chrono_literals;

namespace {

class ProtocolTest : public ToolServerTestBase {};

// One row of the table: the flags the scripted server starts with, the tool and arguments to call,
// and what must appear in the text the model reads or in what the server logged.
struct Exchange {
    const char *label;
    QStringList flags;
    const char *tool;
    QJsonObject arguments;
    QString expected;       // the start of what the model reads
    const char *alsoSays;   // found somewhere in it, or null
    const char *serverHeard; // found in what the server received, or null
};

class ExchangeTest : public ProtocolTest, public ::testing::WithParamInterface<Exchange> {};

TEST_P(ExchangeTest, CallReachesTheModelAsText) {
    const Exchange &exchange = GetParam();
    // Each row writes a fresh config and builds a fresh manager, so one row's flags never reach
    // another row's server.
    writeConfig({{QStringLiteral("everything"), fakeEntry(exchange.flags)}});
    allowAlways(QStringLiteral("everything"));
    makeManager();
    ASSERT_EQ(settled(QStringLiteral("everything")).state(), ToolServer::State::ready);

    const QString result = run(QStringLiteral("everything"), QString::fromLatin1(exchange.tool), exchange.arguments);
    // Only a prefix is compared because some results continue past the expected text, such as the
    // note appended to the cut result.
    EXPECT_TRUE(result.startsWith(exchange.expected)) << result.left(300).toStdString();
    if (exchange.alsoSays) {
        EXPECT_TRUE(result.contains(QLatin1String(exchange.alsoSays))) << result.left(300).toStdString();
    }
    if (exchange.serverHeard) {
        // The server log is polled rather than read once, because the refusal and the ping answer
        // may reach the server after the call's result has returned.
        EXPECT_TRUE(spinUntil([&] { return serverLog().contains(exchange.serverHeard); })) << serverLog().toStdString();
    }
}

// Arguments shared by every echo call; echo answers "Echo: " followed by the message.
const QJsonObject purr{{QStringLiteral("message"), QStringLiteral("purr")}};

// The interleave rows check the client's own replies to server requests: srv-1 (sampling) is
// refused with -32601, and srv-2 (ping) gets an empty result. fake-huge must fail against the 8
// MiB message limit. fake-big's 300 KiB must be cut to its first 256 KiB, followed by a note.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, ExchangeTest,
    ::testing::Values(
        Exchange{"text", {}, "echo", purr, QStringLiteral("Echo: purr"), nullptr, nullptr},
        Exchange{"image described, never pasted", {}, "get-tiny-image", {}, QStringLiteral("Here's the image you requested:\n[image: image/png, "), "bytes]", nullptr},
        Exchange{"structured content", {}, "get-structured-content", {{QStringLiteral("location"), QStringLiteral("New York")}}, QStringLiteral(R"({"temperature":33,"conditions":"Cloudy","humidity":82})"), nullptr, nullptr},
        Exchange{"error result", {}, "no-such-tool", {}, QStringLiteral("Tool error: MCP error -32602: Tool no-such-tool not found"), nullptr, nullptr},
        Exchange{"garbage lines skipped", {QStringLiteral("--garbage")}, "echo", purr, QStringLiteral("Echo: purr"), nullptr, nullptr},
        Exchange{"server requests refused between notifications", {QStringLiteral("--interleave")}, "fake-env", {}, QStringLiteral("unset"), nullptr, R"({"error":{"code":-32601,"message":"Method not found"},"id":"srv-1","jsonrpc":"2.0"})"},
        Exchange{"server ping answered", {QStringLiteral("--interleave")}, "fake-env", {}, QStringLiteral("unset"), nullptr, R"({"id":"srv-2","jsonrpc":"2.0","result":{}})"},
        Exchange{"exit mid-call", {}, "fake-exit", {}, QStringLiteral("Tool error: everything: The server exited (code 3)."), nullptr, nullptr},
        Exchange{"crash mid-call", {}, "fake-crash", {}, QStringLiteral("Tool error: everything: The server crashed."), nullptr, nullptr},
        Exchange{"100 MB line skipped", {}, "fake-huge", {}, QStringLiteral("Tool error: everything: The server sent a message larger than 8 MiB"), nullptr, nullptr},
        Exchange{"long result cut", {}, "fake-big", {}, QString(256 * 1024, QLatin1Char('y')), "[The result was cut here: it was 300 KiB", nullptr}),
    [](const auto &info) {
        // gtest test names may hold only letters, digits and underscores, so every other character
        // becomes '_': "100 MB line skipped" becomes "100_MB_line_skipped".
        std::string name = info.param.label;
        // Cast to unsigned char because isalnum is undefined for negative char values.
        for (char &c : name) if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(ProtocolTest, OffersTheNewestVersionAndAcceptsAKnownOlderOne) {
    writeConfig({{QStringLiteral("everything"), fakeEntry()}});
    makeManager();
    ToolServer &server = settled(QStringLiteral("everything"));
    ASSERT_EQ(server.state(), ToolServer::State::ready);
    EXPECT_EQ(server.client()->protocolVersion(), QStringLiteral("2025-06-18"));
    const QList<QByteArray> lines = serverLog().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains(R"("method":"initialize")") && lines[0].contains(R"("protocolVersion":"2025-11-25")"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("notifications/initialized")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("tools/list"));
    // 13 is the number of tools in the recorded exchange.
    EXPECT_EQ(server.tools().size(), 13);
}

TEST_F(ProtocolTest, AnUnknownVersionDisconnectsWithAClearMessage) {
    // Two servers share one config: one answers with a version the client does not know, the other
    // with a known older one. One failing must not stop the other.
    writeConfig({{QStringLiteral("old"), fakeEntry({QStringLiteral("--version"), QStringLiteral("2023-01-01")})},
                 {QStringLiteral("known"), fakeEntry({QStringLiteral("--version"), QStringLiteral("2024-11-05")})}});
    makeManager();
    ToolServer &old = settled(QStringLiteral("old"));
    EXPECT_EQ(old.state(), ToolServer::State::failed);
    // The failure message quotes the rejected version between curly quotes.
    EXPECT_TRUE(old.failure().contains(QStringLiteral("“2023-01-01”"))) << old.failure().toStdString();
    EXPECT_EQ(settled(QStringLiteral("known")).client()->protocolVersion(), QStringLiteral("2024-11-05"));
}

TEST_F(ProtocolTest, FollowsPagesAndListsAgainWhenTheServerSaysTheyChanged) {
    // --pages makes the server split its list into two halves, linked by the cursor "page-2". The
    // client must follow the cursor to collect all 13 tools.
    writeConfig({{QStringLiteral("paged"), fakeEntry({QStringLiteral("--pages")})}});
    allowAlways(QStringLiteral("paged"));
    makeManager();
    ToolServer &server = settled(QStringLiteral("paged"));
    EXPECT_EQ(server.tools().size(), 13);
    EXPECT_TRUE(serverLog().contains(R"("cursor":"page-2")"));
    EXPECT_TRUE(registry.names().contains(QStringLiteral("paged__echo")));

    // fake-change answers and then sends notifications/tools/list_changed. The manager must list
    // again, and the new list holds one extra tool, 13 + 1 = 14.
    EXPECT_EQ(run(QStringLiteral("paged"), QStringLiteral("fake-change")), QStringLiteral("changed"));
    // Polled because the new listing happens after the call has already returned its text.
    EXPECT_TRUE(spinUntil([&] { return registry.names().contains(QStringLiteral("paged__extra")); }));
    EXPECT_EQ(server.tools().size(), 14);
}

TEST_F(ProtocolTest, StopCancelsTheCallAndTellsTheServer) {
    writeConfig({{QStringLiteral("everything"), fakeEntry()}});
    allowAlways(QStringLiteral("everything"));
    makeManager();
    ToolServer &server = settled(QStringLiteral("everything"));
    CancellationToken stop;
    QString result;
    bool done = false;
    // Runs the call in a detached coroutine so the test can cancel it while it waits. The result
    // and the done flag are written through references to locals that outlive the spinUntil below.
    [](ToolServerManager &m, CancellationToken stop, QString &out, bool &done) -> QCoro::Task<> {
        out = co_await m.run(QStringLiteral("everything"), QStringLiteral("fake-sleep"), {}, stop);
        done = true;
    }(*manager, stop, result, done);
    // The test waits until the server has the call before cancelling, so the cancellation refers
    // to a request the server knows.
    ASSERT_TRUE(spinUntil([&] { return serverLog().contains("fake-sleep"); }));
    stop.cancel();
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(result, QStringLiteral("Tool error: everything: Stopped."));
    // The scripted server writes "cancelled <requestId>" to stderr. Here 3 is the id the client
    // gave this call.
    EXPECT_TRUE(spinUntil([&] { return server.errorTail().contains(QStringLiteral("cancelled 3")); }))
        << server.errorTail().join(QLatin1Char('|')).toStdString();
    // The connection stays usable.
    EXPECT_EQ(run(QStringLiteral("everything"), QStringLiteral("echo"), purr), QStringLiteral("Echo: purr"));
}

TEST_F(ProtocolTest, AServerThatNeverAnswersMeetsTheLimit) {
    writeConfig({{QStringLiteral("everything"), fakeEntry()}});
    allowAlways(QStringLiteral("everything"));
    makeManager();
    settled(QStringLiteral("everything"));
    QString result;
    bool done = false;
    [](ToolServerManager &m, QString &out, bool &done) -> QCoro::Task<> {
        out = co_await m.run(QStringLiteral("everything"), QStringLiteral("fake-sleep"), {}, {});
        done = true;
    }(*manager, result, done);
    // Waiting for a pending sleeper ensures the client's deadline is already registered on the
    // manual clock. Advancing the clock earlier would wake nothing.
    ASSERT_TRUE(spinUntil([&] { return serverLog().contains("fake-sleep") && clock.pendingSleepers() > 0; }));
    // 59 s is one second short of the 60 s limit. runEventsFor gives any timer that wakes too
    // early the chance to finish the call, which must not happen.
    clock.advance(59s);
    runEventsFor(20);
    EXPECT_FALSE(done);
    clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return done; }));
    EXPECT_EQ(result, QStringLiteral("Tool error: everything: The server did not answer within 60 s."));
    // After the limit, the client must also tell the server with notifications/cancelled.
    EXPECT_TRUE(spinUntil([&] { return serverLog().contains("notifications/cancelled"); }));
}

TEST_F(ProtocolTest, ASilentServerFailsToStartWithItsLastErrorLines) {
    // --silent logs each line but never answers, so initialize meets the 30 s start limit. The
    // server's single stderr line must appear as the error tail.
    writeConfig({{QStringLiteral("mute"), fakeEntry({QStringLiteral("--silent")})}});
    makeManager();
    ToolServer *server = manager->server(QStringLiteral("mute"));
    ASSERT_TRUE(spinUntil([&] { return serverLog().contains("initialize") && clock.pendingSleepers() > 0; }));
    clock.advance(30s);
    ASSERT_TRUE(spinUntil([&] { return server->state() == ToolServer::State::failed; }));
    EXPECT_TRUE(server->failure().contains(QStringLiteral("did not answer within 30 s")));
    EXPECT_EQ(server->errorTail(), QStringList{QStringLiteral("fake tool server ready")});
}

TEST_F(ProtocolTest, ACrashedServerIsRestartedOnUseAtMostThreeTimesAMinute) {
    writeConfig({{QStringLiteral("everything"), fakeEntry()}});
    allowAlways(QStringLiteral("everything"));
    makeManager();
    settled(QStringLiteral("everything"));
    // Each fake-exit ends the child and the next echo restarts it. Three rounds use up the
    // allowance of three restarts within a minute.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(run(QStringLiteral("everything"), QStringLiteral("fake-exit")).startsWith(QStringLiteral("Tool error")));
        EXPECT_EQ(run(QStringLiteral("everything"), QStringLiteral("echo"), purr), QStringLiteral("Echo: purr")) << i;
    }
    run(QStringLiteral("everything"), QStringLiteral("fake-exit"));
    const QString refused = run(QStringLiteral("everything"), QStringLiteral("echo"), purr);
    // After the fourth exit, the restart for the next echo is refused with a message naming the
    // count.
    EXPECT_TRUE(refused.contains(QStringLiteral("restarted 3 times in the last minute"))) << refused.toStdString();
    // 61 s moves every earlier restart outside the one-minute window, so the next use may restart
    // the child again.
    clock.advance(61s);
    EXPECT_EQ(run(QStringLiteral("everything"), QStringLiteral("echo"), purr), QStringLiteral("Echo: purr"));
}

TEST_F(ProtocolTest, EnvironmentValuesReachOnlyTheirServer) {
    writeConfig({{QStringLiteral("with"), fakeEntry({}, "everything-stdio.jsonl", {{QStringLiteral("FAKE_SECRET"), QStringLiteral("whiskers")}})},
                 {QStringLiteral("without"), fakeEntry()}});
    allowAlways(QStringLiteral("with"));
    makeManager();
    settled(QStringLiteral("with"));
    settled(QStringLiteral("without"));
    EXPECT_EQ(run(QStringLiteral("with"), QStringLiteral("fake-env")), QStringLiteral("whiskers"));
    // The secret goes only into the child's environment; the test process's own environment must
    // stay without it.
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("FAKE_SECRET"));
    // allowAlways replaces the stored choices with just this one server; that is why "without" is
    // allowed only after "with" has run.
    allowAlways(QStringLiteral("without"));
    EXPECT_EQ(run(QStringLiteral("without"), QStringLiteral("fake-env")), QStringLiteral("unset"));
}

TEST_F(ProtocolTest, EveryChildEndsWithTheManager) {
    writeConfig({{QStringLiteral("a"), fakeEntry()}, {QStringLiteral("b"), fakeEntry()}});
    makeManager();
    QList<qint64> pids;
    for (const char *name : {"a", "b"}) {
        settled(QLatin1String(name));
        // Entries with a command use the stdio transport, so the cast gives access to the child's
        // process id.
        pids.append(static_cast<const StdioTransport &>(manager->server(QLatin1String(name))->client()->transport()).processId());
    }
    manager.reset();
    for (qint64 pid : pids) {
        ASSERT_GT(pid, 0);
        // kill with signal 0 only checks whether the process exists, so a nonzero result means the
        // child has ended.
        EXPECT_TRUE(spinUntil([&] { return ::kill(pid_t(pid), 0) != 0; })) << pid;
    }
    // Server tools are registered as server__tool. After the manager ends, no such name may remain
    // in the registry.
    for (const QString &name : registry.names()) EXPECT_FALSE(name.contains(QStringLiteral("__")));
}

} // namespace
