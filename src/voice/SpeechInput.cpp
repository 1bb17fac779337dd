/*
 * Push-to-talk runs through `m_state`. `holdStarted` starts the recorder and moves to listening,
 * and `holdEnded` stops it. The recorder's `finished` leads through `takeFinished` to the
 * `transcribe` coroutine, which passes through transcribing and back to idle before it emits
 * `heard` or `failed`. A hold is ignored unless the state is idle, so no new take starts while one
 * is still being transcribed. Switching speech input off cancels a take that is being recorded.
 */
#include "voice/SpeechInput.h"

#include "config/AppSettings.h"
#include "voice/Recorder.h"
#include "voice/WavEncoder.h"

#include <QPointer>

SpeechInput::SpeechInput(std::shared_ptr<AppSettings> settings, std::shared_ptr<GatewayCredentials> credentials,
                         std::shared_ptr<HttpClient> http, QObject *parent)
    : QObject(parent), m_settings(AppSettings::orStandard(std::move(settings))),
      m_client(std::move(credentials), std::move(http)), m_recorder(new Recorder(this)) {
    connect(m_recorder, &Recorder::finished, this, &SpeechInput::takeFinished);
    // A recorder failure returns to idle, so the next hold can start again.
    connect(m_recorder, &Recorder::failed, this, [this](const QString &text) {
        setState(State::idle);
        Q_EMIT failed(text);
    });
    // Switching off cancels recording and leaves listening; a transcription already under way is
    // left to finish and report.
    connect(m_settings.get(), &AppSettings::speechInputChanged, this, [this](const SpeechInputSettings &speech) {
        if (!speech.enabled) m_recorder->cancel();
        if (!speech.enabled && m_state == State::listening) setState(State::idle);
        Q_EMIT enabledChanged(speech.enabled);
    });
}

SpeechInput::~SpeechInput() = default;

bool SpeechInput::isEnabled() const { return m_settings->speechInput().enabled; }

void SpeechInput::holdStarted() {
    if (!isEnabled() || m_state != State::idle) return;
    // The state moves only when the recorder really started, so a failed start stays idle.
    if (m_recorder->start()) setState(State::listening);
}

void SpeechInput::holdEnded() {
    if (m_state == State::listening) m_recorder->stop();
}

void SpeechInput::takeFinished(const QByteArray &wav) {
    // The 44 is the WAV header, and each 16 kHz 16-bit sample takes 2 bytes: 44 + 300 * 16000 /
    // 1000 * 2 = 9644 bytes for 300 ms.
    const qsizetype shortest = 44 + qsizetype(shortestTake.count()) * WavEncoder::sampleRate / 1000 * 2;
    if (wav.size() < shortest) {
        setState(State::idle);
        Q_EMIT failed(tr("Hold the key or the button while you speak."));
        return;
    }
    transcribe(wav);
}

QCoro::Task<> SpeechInput::transcribe(QByteArray wav) {
    setState(State::transcribing);
    const SpeechInputSettings speech = m_settings->speechInput();
    // The settings are copied and a guard taken before the await, because the object may be
    // destroyed while the request is pending; after that nothing of it is touched.
    QPointer<SpeechInput> self(this);
    QString text;
    QString error;
    try {
        text = co_await m_client.transcribe(std::move(wav), speech.endpoint, speech.model);
    } catch (const TranscriptionError &failure) {
        error = failure.description();
    }
    if (!self) co_return;
    // Idle is set before the signals, so a handler can start the next hold at once.
    setState(State::idle);
    if (!error.isEmpty())
        Q_EMIT failed(error);
    else if (text.isEmpty())
        Q_EMIT failed(tr("Nothing was heard. Try again a little closer to the microphone."));
    else
        Q_EMIT heard(text, speech.sendAfterSpeaking);
}

void SpeechInput::setState(State state) {
    // `std::exchange` returns the old state, so `stateChanged` fires only on a real change.
    if (std::exchange(m_state, state) != state) Q_EMIT stateChanged(state);
}
