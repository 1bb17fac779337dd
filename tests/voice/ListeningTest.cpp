// Listening end to end: a take goes to a loopback transcription server as multipart with the
// WAV and the model, and what was heard lands in the chat's message field (sent at once when
// asked); every failure reads as a plain sentence in the status line. Recording is real: a
// private PulseAudio input fed with espeak-ng's speech, held through the real microphone button.
#include "assistant/AssistantEngine.h"
#include "chat/ChatListening.h"
#include "chat/ChatPanelController.h"
#include "chat/MicButton.h"
#include "chat/PasteFriendlyTextField.h"
#include "config/AppSettings.h"
#include "config/GatewayCredentials.h"
#include "memory/MemoryStore.h"
#include "platform/Alerts.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "providers/ModelService.h"
#include "support/Await.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"
#include "voice/Recorder.h"
#include "voice/SpeechInput.h"
#include "voice/WavEncoder.h"
#include "voice/ListeningAudio.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Builds the compact JSON body {"text": …} that a transcription server answers with; every
// successful reply in these tests is made through it.
QByteArray heardReply(const QString &text) {
    return QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson(QJsonDocument::Compact);
}

// Half a second of a quiet tone as a WAV take.
QByteArray shortTake() {
    // 8000 samples of 16 bits are 16000 bytes of PCM, which is half a second at the 16 kHz mono
    // that the header checks in the first test expect.
    QByteArray pcm;
    for (int i = 0; i < 8000; ++i) {
        char bytes[2];
        // A square wave of 20 samples high and 20 samples low gives a 40-sample period, which is
        // 400 Hz at 16 kHz. Its level of 3000 out of 32767 is about a tenth of full scale.
        qToLittleEndian(qint16(i % 40 < 20 ? 3000 : -3000), bytes);
        pcm.append(bytes, 2);
    }
    return WavEncoder::wav(pcm);
}

// The chat on a loopback Ollama, and speech input whose gateway is the same loopback server.
struct Listening : ::testing::Test {
    // Holds memory.json for the MemoryStore and goes away with the fixture.
    QTemporaryDir dir;
    // One server plays both parts: Ollama under /api/... and the speech gateway under /v1/...
    LoopbackServer server;
    ManualClock clock{QDateTime(QDate(2026, 12, 12), QTime(21, 0), QTimeZone::utc())};
    ScriptedAlertPresenter alerts;
    // Kept as a member because GatewayCredentials receives only its raw pointer, so the bundle
    // must outlive the credentials.
    std::shared_ptr<StaticBundleInfo> bundle;
    std::shared_ptr<AppSettings> settings = std::make_shared<AppSettings>();
    std::unique_ptr<AssistantEngine> engine;
    std::unique_ptr<ChatPanelController> chat;
    std::unique_ptr<SpeechInput> speech;
    std::unique_ptr<ChatListening> listening;

    void SetUp() override {
        server.route("/api/tags", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-tags.json")));
        });
        server.route("/api/embed", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(fixture(QStringLiteral("wire/ollama-embed.json")));
        });
        server.route("/api/chat", [](const LoopbackServer::Request &) {
            return LoopbackServer::json(R"({"model":"llama3.2:latest","message":{"role":"assistant","content":"Meow."},"done":true})");
        });
        // The default transcription answer; a test that needs a different reply calls heard again.
        heard(LoopbackServer::json(heardReply(QStringLiteral("What time is it?"))));
        ModelSettings model;
        model.provider = ModelProviderKind::localOllama;
        model.ollamaEndpoint = server.url().toString();
        model.ollamaModel = QStringLiteral("llama3.2:latest");
        settings->setModel(model);
        AssistantEngine::Dependencies dependencies;
        dependencies.models = std::make_shared<ModelService>(settings, std::make_shared<QtHttpClient>());
        dependencies.memory = std::make_shared<MemoryStore>(dir.filePath(QStringLiteral("memory.json")));
        engine = std::make_unique<AssistantEngine>(dependencies);
        chat = std::make_unique<ChatPanelController>(*engine, dependencies.models, dependencies.memory, &clock, &alerts);
        // Waits for the first model check against /api/tags to settle, so the status line no
        // longer shows the connecting text. The first test compares the status line before and
        // after a take and needs it to be stable.
        ASSERT_TRUE(
            spinUntil([&] { return chat->view()->status()->text() != QStringLiteral("Connecting to Ollama…"); }));

        bundle = std::make_shared<StaticBundleInfo>(QHash<QString, QString>{
            {QStringLiteral("MizzGatewayAPIKey"), QStringLiteral("test-key")},
            {QStringLiteral("MizzGatewayBaseURL"), server.url().toString() + QStringLiteral("/v1")}});
        auto credentials = std::make_shared<GatewayCredentials>(nullptr, nullptr, bundle.get());
        speech = std::make_unique<SpeechInput>(settings, credentials, std::make_shared<QtHttpClient>());
        listening = std::make_unique<ChatListening>(*chat, *speech);
        // Turns input on with an empty endpoint, which goes through the bundle's gateway and its
        // key.
        turnOn();
    }

    // listening is reset first because it was built from references to chat and speech. Pending
    // memory work is awaited before the engine is destroyed, so none of it is left running against
    // it.
    void TearDown() override {
        listening.reset();
        speech.reset();
        chat.reset();
        if (engine) await(engine->memoryWorkFinished());
        engine.reset();
    }

    // Replaces the whole speech input setting. An empty endpoint means the bundle's gateway; any
    // other value is the user's own server, which the second test shows gets no Authorization
    // header.
    void turnOn(QString endpoint = {}, bool sendAfterSpeaking = false) {
        SpeechInputSettings on;
        on.enabled = true;
        on.endpoint = std::move(endpoint);
        on.sendAfterSpeaking = sendAfterSpeaking;
        settings->setSpeechInput(on);
    }
    // The reply is captured by value, so the route keeps answering with it after the caller's copy
    // is gone.
    void heard(LoopbackServer::Reply reply) {
        server.route("/v1/audio/transcriptions", [reply](const LoopbackServer::Request &) { return reply; });
    }
    QString status() const { return chat->view()->status()->text(); }
    QString field() const { return chat->view()->input()->text(); }
};

} // namespace

TEST_F(Listening, TheTakeGoesAsMultipartWithTheGatewayKeyAndTheWordsLandInTheField) {
    const QString before = status();
    // Text that was already typed stays, and the heard words follow it after one space, giving
    // "Hey, What time is it?".
    chat->view()->input()->setText(QStringLiteral("Hey,"));
    const QByteArray take = shortTake();
    // Calls transcribe directly with a ready-made take, so this test needs no recording and no
    // audio server.
    await(speech->transcribe(take));

    EXPECT_EQ(field(), QStringLiteral("Hey, What time is it?"));
    EXPECT_EQ(status(), before); // the status line is back to what it said
    const auto requests = server.requests("/v1/audio/transcriptions");
    ASSERT_EQ(requests.size(), 1u);
    const LoopbackServer::Request &request = requests.front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Authorization"), "Bearer test-key");
    // rfind with position 0 can only match at the start, so this checks that the header begins
    // with the multipart prefix.
    EXPECT_EQ(request.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    ASSERT_EQ(request.parts.count("file"), 1u);
    ASSERT_EQ(request.parts.count("model"), 1u);
    const auto &file = request.parts.find("file")->second;
    EXPECT_EQ(file.filename, "speech.wav");
    EXPECT_EQ(file.contentType, "audio/wav");
    const QByteArray wav = QByteArray::fromStdString(file.content);
    EXPECT_EQ(wav, take);
    // In the 44-byte WAV header, bytes 22–23 hold the channel count and bytes 24–27 hold the
    // sample rate, both little-endian.
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 22), 1);      // mono
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 16000u); // 16 kHz
    EXPECT_EQ(request.parts.find("model")->second.content, "whisper-1");
}

TEST_F(Listening, AnEndpointOfTheUsersOwnNeverGetsTheKeyAndSendAfterSpeakingSendsAtOnce) {
    server.route("/mine/v1/audio/transcriptions", [](const LoopbackServer::Request &) {
        // The reply has leading spaces and a trailing newline; the transcript check below expects
        // them trimmed, as "You: Tell me a joke.".
        return LoopbackServer::json(heardReply(QStringLiteral("  Tell me a joke.\n")));
    });
    // The trailing slash in "/mine/v1/" must still lead to a single slash before
    // audio/transcriptions, or the route above would not match and the request count below would
    // be zero.
    turnOn(server.url().toString() + QStringLiteral("/mine/v1/"), true);
    await(speech->transcribe(shortTake()));

    const auto requests = server.requests("/mine/v1/audio/transcriptions");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().header("Authorization"), "");
    EXPECT_TRUE(field().isEmpty()); // sent
    EXPECT_TRUE(chat->view()->transcript()->toPlainText().contains(QStringLiteral("You: Tell me a joke.")));
}

TEST_F(Listening, EveryFailureSaysWhatHappenedInTheStatusLine) {
    // A short client timeout lets the hanging row fail after 300 ms instead of waiting out the
    // default.
    speech->client().setTimeout(300ms);
    LoopbackServer::Reply hang = LoopbackServer::json("{}");
    hang.hang = true;
    const struct {
        std::optional<LoopbackServer::Reply> reply; // absent: nothing listens at the endpoint
        const char *says;
    } rows[] = {
        {LoopbackServer::json(R"({"error":{"message":"bad key"}})", 401), "refused the key"},
        {LoopbackServer::json(R"({"error":{"message":"too large"}})", 413), "too long"},
        {hang, "did not answer in time"},
        {LoopbackServer::json("<html>Bad gateway</html>"), "could not be read"},
        {LoopbackServer::json(R"({"words":"hi"})"), "could not be read"},
        {LoopbackServer::json(R"({"text":" "})"), "Nothing was heard"},
        {std::nullopt, "cannot be reached"},
    };
    // The nullopt row must stay last: turnOn points the endpoint at a dead port, so any row after
    // it would never reach the server's route.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.says);
        if (row.reply)
            heard(*row.reply);
        else
            turnOn(QStringLiteral("http://127.0.0.1:%1/v1").arg(deadPort()));
        // Each row starts from typed text, so a failure that cleared the field or added to it
        // would show.
        chat->view()->input()->setText(QStringLiteral("typed"));
        await(speech->transcribe(shortTake()));
        EXPECT_TRUE(status().contains(QString::fromUtf8(row.says))) << status().toStdString();
        EXPECT_EQ(field(), QStringLiteral("typed")); // nothing lost, nothing added
        // After any failure the input is back to idle, so the next row can transcribe again.
        EXPECT_EQ(speech->state(), SpeechInput::State::idle);
    }
}

TEST_F(Listening, HoldingTheMicButtonWithSpaceRecordsUntilReleaseAndTheWordsLandInTheField) {
    // Nothing is played into the private input here, so the words checked below come from the
    // reply set up in SetUp, not from the audio.
    requireListeningAudio();
    MicButton *button = listening->micButton();
    // The view must be shown for the button's isVisible and focus checks to hold.
    chat->view()->show();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Hold to Talk"));
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(speech->recorder()->isRecording()); // nothing is recorded until held

    button->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &press);
    ASSERT_EQ(speech->state(), SpeechInput::State::listening);
    EXPECT_TRUE(button->isListening());
    EXPECT_EQ(button->fillColor(), QColor::fromRgbF(1.0f, 0.231f, 0.188f));
    EXPECT_EQ(status(), QStringLiteral("Listening…"));
    // Space's auto-repeat while held changes nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(button, &repeat);
    // Keeps holding until half a second has been recorded before the release is sent.
    ASSERT_TRUE(spinUntil([&] { return speech->recorder()->recorded() >= 500ms; }));

    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(button, &release);
    EXPECT_FALSE(speech->recorder()->isRecording());
    EXPECT_FALSE(button->isListening());
    // The field was empty when the take began, so it ends up holding just the heard words, with no
    // leading space.
    ASSERT_TRUE(spinUntil([&] { return !field().isEmpty(); }));
    EXPECT_EQ(field(), QStringLiteral("What time is it?"));
    ASSERT_EQ(server.requests("/v1/audio/transcriptions").size(), 1u);

    // Speech input off: the button goes and holding does nothing.
    settings->setSpeechInput({});
    // Default-constructed settings switch speech input off, which hides the button.
    EXPECT_FALSE(button->isVisible());
    // Calls holdStarted directly to show that the off setting is honoured there too, not only by
    // hiding the button.
    speech->holdStarted();
    EXPECT_FALSE(speech->recorder()->isRecording());
}

TEST(Recorder, HearsWhatIsPlayedIntoTheDefaultInputAsSixteenKilohertzMono) {
    requireListeningAudio();
    QTemporaryDir dir;
    const QString spoken = dir.filePath(QStringLiteral("spoken.wav"));
    // espeak-ng writes a 22.05 kHz file, while the take checked below must come out at 16 kHz
    // mono.
    speakInto(spoken, QStringLiteral("Hello Dodav, what time is it?"));

    Recorder recorder;
    QByteArray take;
    // finished hands over the whole WAV take; its bool flag is ignored here.
    QObject::connect(&recorder, &Recorder::finished, [&](const QByteArray &wav, bool) { take = wav; });
    double loudest = 0;
    QObject::connect(&recorder, &Recorder::levelChanged, [&](double level) { loudest = std::max(loudest, level); });
    ASSERT_TRUE(recorder.start());
    auto player = ListeningAudio::shared().play(spoken);
    // paplay exits once the file has been played into the sink; it is given up to 30 s.
    ASSERT_TRUE(spinUntil([&] { return player->state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(player->exitCode(), 0) << player->readAllStandardError().toStdString();
    // Stopped only after playback ends, so the whole sentence is in the take.
    recorder.stop();

    // At 16 kHz, 16-bit mono is 32000 bytes a second, so 44 header bytes plus 16000 bytes of PCM
    // is half a second.
    ASSERT_GT(take.size(), 44 + 16000); // more than half a second
    EXPECT_EQ(qFromLittleEndian<quint16>(take.constData() + 22), 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(take.constData() + 24), 16000u);
    EXPECT_GT(loudest, 0.1); // the speech came through, not silence
}

TEST_F(Listening, ATakeStopsByItselfAtTheLongestAndIsSentWithoutARelease) {
    requireListeningAudio();
    // 400 ms at 32 bytes per ms is 12800 bytes of PCM, which gives the expected 44 + 12800 bytes.
    speech->recorder()->setLongestTake(400ms);
    // Collects the capped flag of each finished take; exactly one take, with the flag true, is
    // expected.
    QList<bool> byItself;
    QObject::connect(speech->recorder(), &Recorder::finished,
                     [&](const QByteArray &wav, bool capped) {
                         byItself.append(capped);
                         EXPECT_EQ(wav.size(), 44 + 400 * 32); // cut to the limit exactly
                     });
    // Starts a hold that is never released, so only the length limit can end this take.
    speech->holdStarted();
    ASSERT_TRUE(spinUntil([&] { return !field().isEmpty(); }));
    EXPECT_EQ(byItself, QList<bool>{true});
    EXPECT_FALSE(speech->recorder()->isRecording());
    speech->holdEnded(); // the late release changes nothing
    // Still one request: the cap already sent the take, and the release after it sends nothing
    // more.
    EXPECT_EQ(server.requests("/v1/audio/transcriptions").size(), 1u);
}
