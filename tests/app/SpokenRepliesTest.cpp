/*
 * Tests SpokenReplies, which reads chat replies aloud. The real ChatPanelController and
 * AssistantEngine talk to a loopback Ollama that streams each reply line by line. A
 * FakeSpeechEngine records the sentences it is handed, how often it is stopped, and what it has
 * queued. The fixture collects the chat's and the speaker's moodChanged signals into one list, so
 * tests can see the pet start and stop talking. Setup waits until the chat is past its connecting
 * status before opening it.
 */
#include "app/SpokenReplies.h"
#include "assistant/AssistantEngine.h"
#include "chat/ChatPanelController.h"
#include "chat/PasteFriendlyTextField.h"
#include "chat/SpeechPanel.h"
#include "config/AppSettings.h"
#include "memory/MemoryStore.h"
#include "model/Settings.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "providers/ModelService.h"
#include "support/Await.h"
#include "support/FakeSpeechEngine.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Ollama's streamed reply: a line a piece; `done` ends the response, `tools` asks for a tool.
QByteArray line(const QString &content, bool done, const char *tools = nullptr) {
    // One compact JSON object per line, ending in a newline, in this shape:
    // {"message":{"role":"assistant","content":…,"tool_calls":[…]},"done":…}; tool_calls appears
    // only when tools is given.
    QJsonObject message{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), content}};
    if (tools) message.insert(QStringLiteral("tool_calls"), QJsonDocument::fromJson(tools).array());
    return QJsonDocument(QJsonObject{{QStringLiteral("message"), message}, {QStringLiteral("done"), done}})
               .toJson(QJsonDocument::Compact) +
           '\n';
}

// Each piece becomes a line with done false, then one empty line with done true, sent gap apart;
// two pieces give three lines.
LoopbackServer::Reply streamed(const QStringList &pieces, std::chrono::milliseconds gap) {
    std::vector<QByteArray> lines;
    for (const QString &piece : pieces) lines.push_back(line(piece, false));
    lines.push_back(line(QString(), true));
    return LoopbackServer::streamed(lines, "application/x-ndjson", gap);
}

// The real chat on a loopback Ollama, its replies read aloud by a recording engine; `moods` is
// what the pet shows, the chat's mood and then the speaker's, as the app connects them.
struct SpokenRepliesFixture : ::testing::Test {
    QTemporaryDir dir;
    LoopbackServer server;
    // A manual clock, so the chat's typing out of a reply advances only when a test moves it.
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(21, 0), QTimeZone::utc())};
    ScriptedAlertPresenter alerts;
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
    std::unique_ptr<AssistantEngine> engine;
    std::unique_ptr<ChatPanelController> chat;
    FakeSpeechEngine *voice = nullptr; // owned by spoken
    std::unique_ptr<SpokenReplies> spoken;
    QList<PetMood> moods;

    void SetUp() override {
        server.route("/api/tags", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
        });
        server.route("/api/embed", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-embed.json")));
        });
        ModelSettings model;
        model.provider = ModelProviderKind::localOllama;
        model.ollamaEndpoint = server.url().toString();
        model.ollamaModel = QStringLiteral("llama3.2:latest");
        settings->setModel(model);
        settings->setReadRepliesAloud(true);
        AssistantEngine::Dependencies dependencies;
        dependencies.models = std::make_shared<ModelService>(settings, std::make_shared<QtHttpClient>());
        dependencies.memory = std::make_shared<MemoryStore>(dir.filePath(QStringLiteral("memory.json")));
        engine = std::make_unique<AssistantEngine>(dependencies);
        chat =
            std::make_unique<ChatPanelController>(*engine, dependencies.models, dependencies.memory, &clock, &alerts);
        // Both moodChanged signals feed the same list, so moods.last() is whichever mood changed
        // most recently.
        QObject::connect(chat.get(), &ChatPanelController::moodChanged, [this](PetMood mood) { moods.append(mood); });
        auto fake = std::make_unique<FakeSpeechEngine>();
        voice = fake.get();
        spoken = std::make_unique<SpokenReplies>(*settings, *chat, std::move(fake));
        QObject::connect(spoken.get(), &SpokenReplies::moodChanged, [this](PetMood mood) { moods.append(mood); });
        // Waits for the chat to finish asking Ollama for its models, then opens it beside a pet at
        // (300, 400).
        ASSERT_TRUE(
            spinUntil([&] { return chat->view()->status()->text() != QStringLiteral("Connecting to Ollama…"); }));
        chat->toggle(QRect(300, 400, 124, 124));
    }

    void TearDown() override {
        // The objects are released in the reverse order of construction: the speaker before the
        // chat, the chat before the engine. The engine is dropped only after its memory work has
        // finished.
        spoken.reset();
        chat.reset();
        if (engine) await(engine->memoryWorkFinished());
        engine.reset();
    }

    void send(const QString &text) {
        // Sets the text and presses Return in the input field, so the chat's own send path runs.
        chat->view()->input()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(chat->view()->input(), &enter);
    }
    // The reply typed out whole and the turn over.
    bool turnEnds() {
        // Each check moves the clock 22 ms, so the reply's reveal advances with the spin instead
        // of with real time.
        return spinUntil([&] {
            clock.advance(22ms);
            return !chat->isTurnRunning();
        });
    }
    void finishSpeaking() {
        while (voice->isSpeaking()) voice->finishOne();
    }
};

} // namespace

// Each sentence goes to the engine cleaned and in order, the first while the reply still streams;
// the pet talks until the last one has been said.
TEST_F(SpokenRepliesFixture, eachSentenceIsSpokenCleanedAndInOrderWhileThePetTalks) {
    // The reply has an action in asterisks, bold marks, inline code and a link, and its sentences
    // cross piece boundaries ("How" + " are you?"). The expected speech drops the action and the
    // marks and keeps only the link's text.
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        return streamed({QStringLiteral("*purrs* Hello **there**. How"), QStringLiteral(" are you? I saw `code` and"),
                         QStringLiteral(" [a bird](https://birds.example/robin) today.")},
                        40ms);
    });
    bool streamingAtFirstWord = false;
    // Recorded as the first sentence starts; the turn still running at that moment shows that
    // speech began before the stream ended.
    QObject::connect(voice, &SpeechEngine::speakingChanged, [&](bool on) {
        if (on && voice->said.size() == 1) streamingAtFirstWord = chat->isTurnRunning();
    });
    send(QStringLiteral("hi"));
    ASSERT_TRUE(turnEnds());
    EXPECT_TRUE(streamingAtFirstWord);
    EXPECT_EQ(voice->said, (QStringList{QStringLiteral("Hello there."), QStringLiteral("How are you?"),
                                        QStringLiteral("I saw code and a bird today.")}));
    // Speech is still queued when the turn ends, so the last mood stays talking until the fake has
    // finished everything.
    EXPECT_EQ(moods.last(), PetMood::talking);
    finishSpeaking();
    EXPECT_NE(moods.last(), PetMood::talking);
}

// Text streamed before a request for tools is withdrawn: the engine stops and none of it is said
// afterwards; the answer after the tool is spoken.
TEST_F(SpokenRepliesFixture, textBeforeAToolCallIsWithdrawnAndTheAnswerSpoken) {
    const char *tool = R"([{"function":{"name":"set_pet_appearance","arguments":{"color":"mint"}}}])";
    // The first request streams "Let me look. One" and then the tool call, and the second request
    // streams the answer. "Let me look." is complete and gets said, while the fragment "One" is
    // withdrawn.
    server.script("/api/chat", {LoopbackServer::streamed({line(QStringLiteral("Let me look. One"), false),
                                                          line(QString(), false, tool), line(QString(), true)},
                                                         "application/x-ndjson", 0ms),
                                streamed({QStringLiteral("All set. "), QStringLiteral("Mint it is.")}, 0ms)});
    int stopsBeforeAnswer = -1;
    QObject::connect(voice, &SpeechEngine::speakingChanged, [&](bool on) {
        // Captures the stop count when the second sentence starts; at least one stop means the
        // engine was silenced before the answer began.
        if (on && voice->said.size() > 1 && stopsBeforeAnswer < 0) stopsBeforeAnswer = voice->stops;
    });
    send(QStringLiteral("go mint"));
    ASSERT_TRUE(turnEnds());
    EXPECT_EQ(voice->said,
              (QStringList{QStringLiteral("Let me look."), QStringLiteral("All set."), QStringLiteral("Mint it is.")}));
    EXPECT_GE(stopsBeforeAnswer, 1);
    // The queue holds only the answer's sentences, none of the withdrawn text.
    EXPECT_EQ(voice->queue, (QStringList{QStringLiteral("All set."), QStringLiteral("Mint it is.")}));
}

// Escape and the Stop button silence the reply at once, and nothing more of it is said.
TEST_F(SpokenRepliesFixture, escapeAndStopSilenceTheReply) {
    const struct {
        const char *name;
        std::function<void(ChatPanelController &)> stop;
    } cases[] = {
        {"Escape",
         [](ChatPanelController &chat) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(chat.view()->input(), &escape);
         }},
        {"Stop", [](ChatPanelController &chat) { chat.stop(); }},
    };
    server.route("/api/chat", [](const LoopbackServer::Request &) {
        // The 150 ms gaps leave time to stop after "First one." has started and before "Second
        // one." is complete.
        return streamed({QStringLiteral("First one. Sec"), QStringLiteral("ond one. "), QStringLiteral("Third one.")},
                        150ms);
    });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        voice->said.clear();
        // The same fixture runs both cases: said is cleared, and the chat is reopened if the
        // previous case closed it.
        if (!chat->isVisible()) chat->toggle(QRect(300, 400, 124, 124));
        send(QStringLiteral("count"));
        ASSERT_TRUE(spinUntil([&] { return voice->isSpeaking(); }));
        c.stop(*chat);
        EXPECT_FALSE(voice->isSpeaking());
        EXPECT_NE(moods.last(), PetMood::talking);
        // The turn must still end, and only the first sentence may ever have been said.
        ASSERT_TRUE(turnEnds());
        EXPECT_EQ(voice->said, QStringList{QStringLiteral("First one.")});
    }
}

// With the setting off nothing is said.
TEST_F(SpokenRepliesFixture, offSaysNothing) {
    // The setting is switched off after SpokenReplies was built; the test expects this later
    // change alone to keep the reply silent.
    settings->setReadRepliesAloud(false);
    server.route("/api/chat",
                 [](const LoopbackServer::Request &) { return streamed({QStringLiteral("Hello. Bye.")}, 0ms); });
    send(QStringLiteral("hi"));
    ASSERT_TRUE(turnEnds());
    EXPECT_TRUE(voice->said.isEmpty());
}
