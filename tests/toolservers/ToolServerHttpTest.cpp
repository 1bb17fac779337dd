// The same basics over streamable HTTP, against a loopback server.

#include "ToolServerSupport.h"

#include "support/LoopbackServer.h"

#include <QJsonDocument>

namespace {

// Runs the tool-server manager against a loopback HTTP endpoint instead of a spawned child. The
// route installed in SetUp plays the remote server for every test in this fixture unless a test
// installs another.
class HttpToolServerTest : public ToolServerTestBase {
protected:
    void SetUp() override {
        ToolServerTestBase::SetUp();
        // Each POST body is decoded as one JSON-RPC message and the reply is chosen by method.
        // Initialize gets a plain JSON answer with a session header. Messages without a numeric id
        // get 202. tools/list gets a one-event stream, and everything else is handled as a tool
        // call.
        server.route("/mcp", [](const LoopbackServer::Request &request) {
            const QJsonObject message = QJsonDocument::fromJson(request.bodyBytes()).object();
            const QString method = message.value(QLatin1String("method")).toString();
            const QJsonValue id = message.value(QLatin1String("id"));
            // Wraps a result in a JSON-RPC envelope that repeats the request's id, captured by
            // reference, so each answer pairs with the request that caused it.
            const auto reply = [&](const QJsonObject &result) {
                return QJsonDocument(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                                 {QStringLiteral("id"), id},
                                                 {QStringLiteral("result"), result}})
                    .toJson(QJsonDocument::Compact);
            };
            if (method == QLatin1String("initialize")) {
                // A JSON reply, and the session begins.
                LoopbackServer::Reply r = LoopbackServer::json(reply(
                    {{QStringLiteral("protocolVersion"), QStringLiteral("2025-06-18")},
                     {QStringLiteral("capabilities"), QJsonObject{}},
                     {QStringLiteral("serverInfo"), QJsonObject{{QStringLiteral("name"), QStringLiteral("remote")}}}}));
                // The client must send this id back on every later request;
                // SpeaksOverPostsAndKeepsTheSession checks that it does.
                r.headers.emplace_back("Mcp-Session-Id", "session-7");
                return r;
            }
            // Notifications such as notifications/initialized carry no id, so they are
            // acknowledged with 202 and an empty body. A request whose id is a string would also
            // end up here.
            if (!id.isDouble()) return LoopbackServer::Reply{202, {}, "text/plain"};
            if (method == QLatin1String("tools/list")) {
                const QByteArray tools = reply({{QStringLiteral("tools"),
                                                 QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("echo")},
                                                                        {QStringLiteral("description"), QStringLiteral("Echoes")},
                                                                        {QStringLiteral("inputSchema"), QJsonObject{{QStringLiteral("type"), QStringLiteral("object")}}}}}}});
                // With zero delay the whole list arrives as one chunk, so a single complete event
                // must parse on its own.
                return LoopbackServer::streamed({"event: message\ndata: " + tools + "\n\n"}, "text/event-stream",
                                                std::chrono::milliseconds(0));
            }
            // A call: an event stream with a notification before the answer, split mid-event.
            const QString text = QStringLiteral("Echo: ") + message.value(QLatin1String("params"))
                                                                .toObject()
                                                                .value(QLatin1String("arguments"))
                                                                .toObject()
                                                                .value(QLatin1String("message"))
                                                                .toString();
            const QByteArray answer = reply({{QStringLiteral("content"),
                                              QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                                                     {QStringLiteral("text"), text}}}}});
            // Three chunks 5 ms apart. The first is a progress notification the client must pass
            // over. The answer is then cut after its tenth byte, so the client must join a data
            // line split across reads before it parses the event.
            return LoopbackServer::streamed(
                {"event: message\ndata: {\"jsonrpc\":\"2.0\",\"method\":\"notifications/progress\",\"params\":{}}\n\n",
                 "event: message\ndata: " + answer.left(10), answer.mid(10) + "\n\n"},
                "text/event-stream", std::chrono::milliseconds(5));
        });
        // An entry with only a url selects the HTTP transport. allowAlways lets the calls run
        // without the consent question.
        writeConfig({{QStringLiteral("remote"),
                      QJsonObject{{QStringLiteral("url"), server.url().toString() + QStringLiteral("/mcp")}}}});
        allowAlways(QStringLiteral("remote"));
    }

    // The manager and its connections end before the server.
    void TearDown() override {
        // Reset here by hand because derived members are destroyed before base members: without
        // this, server would be gone while the base's manager and http still held requests to it.
        manager.reset();
        http.reset();
    }

    LoopbackServer server;
};


TEST_F(HttpToolServerTest, SpeaksOverPostsAndKeepsTheSession) {
    makeManager();
    ToolServer &remote = settled(QStringLiteral("remote"));
    ASSERT_EQ(remote.state(), ToolServer::State::ready) << remote.failure().toStdString();
    EXPECT_TRUE(registry.names().contains(QStringLiteral("remote__echo")));
    EXPECT_EQ(run(QStringLiteral("remote"), QStringLiteral("echo"), {{QStringLiteral("message"), QStringLiteral("purr")}}),
              QStringLiteral("Echo: purr"));

    const auto requests = server.requests("/mcp");
    ASSERT_EQ(requests.size(), 4u); // initialize, initialized, tools/list, tools/call
    for (const auto &request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Accept"), "application/json, text/event-stream");
    }
    // The first request comes before the session exists, so it carries no session id. Every later
    // one must carry both the session id and the negotiated version.
    EXPECT_EQ(requests[0].header("Mcp-Session-Id"), "");
    for (size_t i = 1; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].header("Mcp-Session-Id"), "session-7");
        EXPECT_EQ(requests[i].header("MCP-Protocol-Version"), "2025-06-18");
    }
}

TEST_F(HttpToolServerTest, AnHttpErrorIsAToolError) {
    makeManager();
    settled(QStringLiteral("remote"));
    // Replacing the route after startup makes every later request answer 404. The client must
    // report this as the session ending and hand it to the model as a tool error.
    server.route("/mcp", [](const LoopbackServer::Request &) { return LoopbackServer::json("{}", 404); });
    EXPECT_EQ(run(QStringLiteral("remote"), QStringLiteral("echo")),
              QStringLiteral("Tool error: remote: The server ended the session (HTTP 404)."));
}

} // namespace
