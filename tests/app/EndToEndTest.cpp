// Starts the real program against a loopback Ollama, sends one message through its chat and
// checks what the server received, what the transcript shows and what memory kept.
#include "TestPaths.h"
#include "platform/UserDefaults.h"
#include "support/ChildEnvironment.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Stores a local Ollama choice with ollamaModel empty, yet the chat request below must name
// llama3.2:latest, so the program has to fill the model in itself.
QByteArray localOllamaSettings(const QUrl &endpoint) {
    QJsonObject settings{{QStringLiteral("provider"), QStringLiteral("localOllama")},
                         {QStringLiteral("gatewayModel"), QStringLiteral("google/gemini-3.5-flash-lite")},
                         {QStringLiteral("ollamaModel"), QString()},
                         {QStringLiteral("ollamaEndpoint"), endpoint.toString()}};
    return QJsonDocument(settings).toJson(QJsonDocument::Compact);
}
} // namespace

TEST(EndToEnd, OneTurnThroughTheProgram) {
    LoopbackServer server;
    // Each route answers with the single scripted reply.
    server.script("/api/tags", {LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")))});
    LoopbackServer::Reply streamed =
        LoopbackServer::json(fixture(QStringLiteral("wire/ollama-chat-reply-stream.ndjson")));
    // The chat reply is newline-delimited JSON, matching the request's stream: true.
    streamed.contentType = "application/x-ndjson";
    server.script("/api/chat", {streamed});
    server.script("/api/embed", {LoopbackServer::json(fixture(QStringLiteral("wire/ollama-embed.json")))});

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        // The block ends this writer before the program starts, so the child reads settings that
        // are already written.
        QSettingsUserDefaults defaults(home.filePath(QStringLiteral(".config/MizzPet/MizzPet.conf")));
        defaults.setData(QStringLiteral("modelSettings"), localOllamaSettings(server.url()));
    }

    QProcess app;
    QProcessEnvironment env = isolatedEnvironment(home);
    // Offscreen lets the program's windows run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(QStringLiteral(MIZZPET_BINARY_DIR "/mizzpet"),
              {QStringLiteral("--say"), QStringLiteral("Hello there, cat")});
    ASSERT_TRUE(app.waitForStarted(10000));

    QByteArray out;
    QDeadlineTimer deadline(60000);
    // Reads stdout in 200 ms slices until the "--- end" marker arrives, the 60 s deadline passes
    // or the program exits, whichever comes first.
    while (!out.contains("--- end") && !deadline.hasExpired() && app.state() == QProcess::Running) {
        app.waitForReadyRead(200);
        out += app.readAllStandardOutput();
    }
    // On failure both stdout and stderr are printed to show where the run stopped.
    ASSERT_TRUE(out.contains("--- end")) << out.constData() << app.readAllStandardError().constData();

    // The transcript shows the user's line and the model's reply.
    EXPECT_TRUE(out.contains("Hello there, cat")) << out.constData();
    EXPECT_TRUE(out.contains("Hello! How are you today?")) << out.constData();

    // The chat request carried the system prompt and the user's text to the chosen model.
    const auto chats = server.requests("/api/chat");
    ASSERT_GE(chats.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(chats.front().bodyBytes()).object();
    EXPECT_EQ(body.value(QStringLiteral("model")).toString(), QStringLiteral("llama3.2:latest"));
    EXPECT_EQ(body.value(QStringLiteral("stream")), QJsonValue(true));
    const QJsonArray messages = body.value(QStringLiteral("messages")).toArray();
    // At least the system prompt and the user's message: the first message is the system one and
    // the last carries the user's text.
    ASSERT_GE(messages.size(), 2);
    EXPECT_EQ(messages.first().toObject().value(QStringLiteral("role")).toString(), QStringLiteral("system"));
    EXPECT_EQ(messages.last().toObject().value(QStringLiteral("content")).toString(),
              QStringLiteral("Hello there, cat"));

    // The exchange is remembered as an episode in the memory file.
    const QString memoryFile = home.filePath(QStringLiteral(".local/share/MizzPet/memory.json"));
    QJsonArray records;
    QDeadlineTimer memoryDeadline(20000);
    // Memory is written after the reply, so the file is polled for up to 20 s. A missing file or
    // one that does not parse yet gives an empty array and another try, and waitForReadyRead
    // serves as a 200 ms pause.
    while (!memoryDeadline.hasExpired()) {
        QFile file(memoryFile);
        if (file.open(QIODevice::ReadOnly)) {
            records = QJsonDocument::fromJson(file.readAll()).array();
            if (!records.isEmpty()) break;
        }
        app.waitForReadyRead(200);
    }
    // Exactly one record: the single exchange.
    ASSERT_EQ(records.size(), 1);
    const QJsonObject episode = records.first().toObject();
    EXPECT_EQ(episode.value(QStringLiteral("kind")).toString(), QStringLiteral("episodic"));
    EXPECT_TRUE(episode.value(QStringLiteral("text")).toString().contains(QStringLiteral("Hello there, cat")));

    // Asks the program to stop, and kills it if it has not exited after 5 s.
    app.terminate();
    if (!app.waitForFinished(5000)) app.kill();
}
