#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// A voice that reads text aloud, one utterance after another. `say` queues; `stop` silences at
// once and drops the queue. The real one is QtSpeechEngine; tests use a fake.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Loads the engine if that waits for first use; `engineChanged` tells when it is ready.
    virtual void start() {}
    virtual void say(const QString &text) = 0;
    virtual void stop() = 0;
    // Something is being spoken or waits its turn.
    virtual bool isSpeaking() const = 0;

    // Why nothing can be spoken (no engine, no audio output, the engine failed); empty when it can.
    virtual QString unavailableReason() const = 0;
    // The installed engines ("speechd", "flite") and the one in use.
    virtual QStringList engines() const = 0;
    virtual QString engine() const = 0;
    // Empty: the preferred engine that works.
    virtual void setEngine(const QString &name) = 0;
    // The engine's voices by name; empty until the engine is ready.
    virtual QStringList voices() const = 0;
    // Empty: the engine's default voice.
    virtual void setVoice(const QString &name) = 0;
    // -1 (slowest) to 1 (fastest); 0 is the voice's normal pace.
    virtual void setRate(double rate) = 0;

Q_SIGNALS:
    void speakingChanged(bool speaking);
    // One utterance ended (spoken whole, stopped or failed).
    void utteranceFinished();
    // The engine, its voices or its availability changed.
    void engineChanged();
};
