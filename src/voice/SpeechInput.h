#pragma once

#include "voice/TranscriptionClient.h"

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>

class AppSettings;
class GatewayCredentials;
class HttpClient;
class Recorder;

// Push to talk: while the key or the button is held the recorder runs (nothing is recorded
// otherwise); on release the take goes to the transcription endpoint of the settings and
// what was heard comes back through `heard`. Speech input off: holding does nothing.
class SpeechInput : public QObject {
    Q_OBJECT
public:
    enum class State { idle, listening, transcribing };

    // Null `http`: QtHttpClient::shared().
    SpeechInput(std::shared_ptr<AppSettings> settings, std::shared_ptr<GatewayCredentials> credentials,
                std::shared_ptr<HttpClient> http = nullptr, QObject *parent = nullptr);
    ~SpeechInput() override;

    bool isEnabled() const;
    State state() const { return m_state; }
    Recorder *recorder() const { return m_recorder; }
    TranscriptionClient &client() { return m_client; }

    // Takes shorter than this are dropped: a tap of the button, not speech.
    static constexpr std::chrono::milliseconds shortestTake{300};

public Q_SLOTS:
    // The key or button went down: listening starts (speech input on, nothing else running).
    void holdStarted();
    // It came up: the take is transcribed.
    void holdEnded();

public:
    // Transcribes a finished take (what the recorder's `finished` leads to).
    QCoro::Task<> transcribe(QByteArray wav);

Q_SIGNALS:
    void enabledChanged(bool on);
    void stateChanged(SpeechInput::State state);
    // What was heard; `sendNow` when "Send after speaking" is on.
    void heard(const QString &text, bool sendNow);
    // Why nothing was heard, for the status line.
    void failed(const QString &text);

private:
    void setState(State state);
    void takeFinished(const QByteArray &wav);

    std::shared_ptr<AppSettings> m_settings;
    TranscriptionClient m_client;
    Recorder *m_recorder; // a child
    State m_state = State::idle;
};
