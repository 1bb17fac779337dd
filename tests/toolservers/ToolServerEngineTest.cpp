// A whole turn: the loopback model calls a server's tool and reads its answer.

#include "TestPaths.h"
#include "assistant/EngineHarness.h"
#include "assistant/tools/ToolRegistry.h"
#include "platform/Alerts.h"
#include "toolservers/ToolServerManager.h"

#include <QFile>

namespace {

// Runs one whole assistant turn against the loopback model server, with a fake tool server
// attached. The test writes a config that starts the fake server from a recorded "everything"
// script and builds a ToolServerManager on the engine's own registry. It waits for the server's
// tools to be registered, then scripts two model replies: one that calls the tool and one that
// answers in text. Afterwards it checks the reply, the consent question, the tool schema offered
// in the first request and the tool result sent back in the second.
class ToolServerTurnTest : public EngineHarness {};

TEST_F(ToolServerTurnTest, TheModelCallsAServerToolAndReadsTheResult) {
    AssistantEngine &engine = makeEngine(Provider::local);
    QFile config(dir.filePath(QStringLiteral("mcp.json")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(QJsonDocument(QJsonObject{
                     {QStringLiteral("mcpServers"),
                      QJsonObject{{QStringLiteral("everything"),
                                   QJsonObject{{QStringLiteral("command"), QStringLiteral(FAKE_TOOL_SERVER)},
                                               {QStringLiteral("args"),
                                                QJsonArray{QStringLiteral(MIZZPET_FIXTURES_DIR
                                                                          "/toolservers/everything-stdio.jsonl")}}}}}}})
                     .toJson());
    config.close();
    ScriptedAlertPresenter alerts;
    alerts.answer(AlertPresenter::firstButton); // Allow Once
    ToolServerManager::Dependencies deps;
    deps.settings = settings;
    deps.registry = &engine.tools();
    deps.alerts = &alerts;
    deps.clock = &clock;
    deps.configPath = config.fileName();
    // Stored choices are cleared so that the consent question is really asked.
    settings->setToolServerChoices({});
    ToolServerManager manager(deps);
    manager.reload();
    // Registration happens after the server has started, so the test polls until the name appears.
    ASSERT_TRUE(spinUntil([&] { return engine.tools().names().contains(QStringLiteral("everything__echo")); }));

    // The first reply makes the model call the tool; the second, sent after the result, ends the
    // turn.
    server.script("/api/chat",
                  {ollamaChat(QString(), {ollamaCall(QStringLiteral("everything__echo"),
                                                     {{QStringLiteral("message"), QStringLiteral("purr")}})}),
                   ollamaChat(QStringLiteral("It said purr."))});
    const AssistantReply reply = await(engine.respond(QStringLiteral("Ask the echo tool to say purr")));
    EXPECT_EQ(reply.text, QStringLiteral("It said purr."));
    EXPECT_EQ(activity, QStringList{QStringLiteral("Using everything…")});
    ASSERT_EQ(alerts.requests().size(), 1);
    EXPECT_EQ(alerts.requests()[0].title, QStringLiteral("Allow everything to run echo?"));

    const auto chats = server.requests("/api/chat");
    ASSERT_EQ(chats.size(), 2u);
    // The server's tool was offered after the built-in ones, with the server's schema.
    const QJsonArray offered = jsonBody(chats[0]).value(QLatin1String("tools")).toArray();
    bool found = false;
    for (const QJsonValue tool : offered) {
        const QJsonObject function = tool.toObject().value(QLatin1String("function")).toObject();
        if (function.value(QLatin1String("name")).toString() != QLatin1String("everything__echo")) continue;
        found = true;
        EXPECT_EQ(function.value(QLatin1String("description")).toString(), QStringLiteral("Echoes back the input string"));
        EXPECT_EQ(function.value(QLatin1String("parameters")).toObject().value(QLatin1String("required")).toArray(),
                  QJsonArray{QStringLiteral("message")});
    }
    EXPECT_TRUE(found);
    // The second request carries the tool's output as the last message, with the tool role.
    const QJsonArray messages = jsonBody(chats[1]).value(QLatin1String("messages")).toArray();
    const QJsonObject last = messages.last().toObject();
    EXPECT_EQ(last.value(QLatin1String("role")).toString(), QStringLiteral("tool"));
    EXPECT_EQ(last.value(QLatin1String("content")).toString(), QStringLiteral("Echo: purr"));
}

} // namespace
