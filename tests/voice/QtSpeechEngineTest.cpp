#include "voice/QtSpeechEngine.h"
#include "support/Await.h"
#include "support/PrivatePulseAudio.h"

#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A PulseAudio server of this test with one null sink, and a recorder on the sink's monitor:
// what the engine speaks shows up there as samples that are not silence.
class NullSinkRecorder {
public:
    NullSinkRecorder() {
        if (!m_server.isRunning()) return;
        m_recorder.setProcessEnvironment(m_server.clientEnvironment());
        m_recorder.setStandardErrorFile(QProcess::nullDevice());
        m_recorder.start(QStringLiteral("parec"),
                         {QStringLiteral("-d"), QStringLiteral("speech_null.monitor"), QStringLiteral("--raw"),
                          QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                          QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        m_recorder.waitForStarted(10000);
        // Recording starts once the server lists the recorder's stream.
        spinUntil([&] {
            return !m_server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")})
                        .value_or(QByteArray())
                        .isEmpty() ||
                   m_recorder.state() != QProcess::Running;
        });
        QObject::connect(&m_recorder, &QProcess::readyReadStandardOutput, [this] {
            const QByteArray bytes = m_recorder.readAllStandardOutput();
            for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
                const qint16 sample = qFromLittleEndian<qint16>(bytes.constData() + i);
                if (std::abs(int(sample)) > 64) ++m_loudSamples;
            }
        });
    }
    ~NullSinkRecorder() {
        m_recorder.terminate();
        m_recorder.waitForFinished(5000);
    }
    bool isRunning() const { return m_server.isRunning() && m_recorder.state() == QProcess::Running; }
    qint64 loudSamples() const { return m_loudSamples; }
    // Some stream plays into the sink.
    bool isPlaying() const {
        return !m_server.pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
                    .value_or(QByteArray())
                    .isEmpty();
    }

private:
    PrivatePulseAudio m_server{QStringLiteral("pulse-speech"),
                               {QStringLiteral("module-null-sink sink_name=speech_null")}, -1};
    QProcess m_recorder;
    qint64 m_loudSamples = 0;
};

// Qt Multimedia talks to the first sound server it finds for the life of the program: the
// tests share one.
class QtSpeechEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_audio = new NullSinkRecorder; }
    static void TearDownTestSuite() {
        delete s_audio;
        s_audio = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(s_audio->isRunning()) << "pulseaudio and parec are needed (scripts/bootstrap installs them)";
    }
    NullSinkRecorder &audio = *s_audio;

private:
    static inline NullSinkRecorder *s_audio = nullptr;
};

} // namespace

// The real flite engine speaks into the private null sink: sound arrives, the utterance ends
// by itself, the engine let go while quiet comes back for the next text, and Stop silences a
// long text at once.
TEST_F(QtSpeechEngineTest, fliteSpeaksIntoTheNullSink) {
    // Let go of the engine as soon as it is quiet, so speaking again loads it anew.
    QtSpeechEngine engine(nullptr, 0);
    engine.setEngine(QStringLiteral("flite"));
    engine.start();
    ASSERT_TRUE(spinUntil([&] { return engine.isReady(); }, 30000));
    ASSERT_EQ(engine.engine(), QStringLiteral("flite"));
    EXPECT_FALSE(engine.voices().isEmpty());
    ASSERT_EQ(engine.unavailableReason(), QString());

    int finished = 0;
    QObject::connect(&engine, &SpeechEngine::utteranceFinished, [&] { ++finished; });
    engine.say(QStringLiteral("Hello. I am the cat."));
    EXPECT_TRUE(engine.isSpeaking());
    ASSERT_TRUE(spinUntil([&] { return audio.loudSamples() > 1000; }, 30000)) << "no sound reached the sink";
    ASSERT_TRUE(spinUntil([&] { return !engine.isSpeaking(); }, 30000));
    EXPECT_EQ(finished, 1);

    // Two queued texts play one after the other: the second is heard after the first has ended.
    engine.say(QStringLiteral("This is a longer sentence about naps."));
    engine.say(QStringLiteral("And another one."));
    ASSERT_TRUE(spinUntil([&] { return finished == 2; }, 30000));
    EXPECT_TRUE(engine.isSpeaking());
    const qint64 afterFirst = audio.loudSamples();
    ASSERT_TRUE(spinUntil([&] { return !engine.isSpeaking(); }, 30000));
    EXPECT_EQ(finished, 3);
    EXPECT_GT(audio.loudSamples(), afterFirst + 1000);

    // Stop silences a long text at once (its stream leaves the sink) and drops the one queued.
    const qint64 before = audio.loudSamples();
    // Half a minute of speech: a stream still there when the deadline comes was not stopped.
    engine.say(
        QStringLiteral("This is a long sentence that goes on and on about naps, tuna and sunny windows. ").repeated(6));
    engine.say(QStringLiteral("And another one."));
    ASSERT_TRUE(spinUntil([&] { return audio.loudSamples() > before + 1000; }, 30000));
    engine.stop();
    EXPECT_FALSE(engine.isSpeaking());
    EXPECT_TRUE(spinUntil([&] { return !audio.isPlaying(); }, 3000)) << "still playing after Stop";
    // Speaking again after a stop works, and nothing of the stopped texts counts as finished.
    const qint64 afterStop = audio.loudSamples();
    engine.say(QStringLiteral("Meow."));
    ASSERT_TRUE(spinUntil([&] { return !engine.isSpeaking(); }, 30000));
    EXPECT_EQ(finished, 4);
    EXPECT_GT(audio.loudSamples(), afterStop + 500);
}

// The rate sets flite's pace in whichever voice: the slowest takes far longer than the fastest.
TEST_F(QtSpeechEngineTest, fliteRateSetsThePace) {
    QtSpeechEngine engine;
    engine.setEngine(QStringLiteral("flite"));
    engine.setVoice(QStringLiteral("kal"));
    engine.start();
    ASSERT_TRUE(spinUntil([&] { return engine.isReady(); }, 30000));
    ASSERT_TRUE(engine.voices().contains(QStringLiteral("kal")));
    const auto heard = [&](double rate) {
        engine.setRate(rate);
        const qint64 before = audio.loudSamples();
        engine.say(QStringLiteral("Tuna, naps and sunny windows."));
        EXPECT_TRUE(spinUntil([&] { return !engine.isSpeaking(); }, 30000));
        return audio.loudSamples() - before;
    };
    // The slow one first: what of it arrives late counts for the fast one.
    const qint64 slow = heard(-1);
    const qint64 fast = heard(1);
    EXPECT_GT(fast, 1000);
    EXPECT_GT(slow, 2 * fast);
}
