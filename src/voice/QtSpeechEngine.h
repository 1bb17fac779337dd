#pragma once

#include "voice/SpeechEngine.h"

#include <QThread>

class QMediaDevices;

// The desktop's voices: speech-dispatcher through Qt TextToSpeech first (the voices the user set
// up there), flite (FliteVoice) when it is missing or fails. Loading an engine and synthesizing
// take a while, so the engine lives on a thread of its own and is started only when first
// needed; the main thread only posts to it. Qt 6.4's engines speak one text at a time: the queue
// is ours.
class QtSpeechEngine : public SpeechEngine {
    Q_OBJECT
public:
    // After `releaseAfterMs` without a word (or after a stop) the engine is let go (Qt 6.4's
    // engines may keep a timer busy while they stay) and loaded again for the next text.
    explicit QtSpeechEngine(QObject *parent = nullptr, int releaseAfterMs = 5000);
    ~QtSpeechEngine() override;

    void start() override;
    bool isStarted() const { return m_started; }
    // Loaded (or failed to load): voices and the reason are known.
    bool isReady() const { return m_ready; }

    void say(const QString &text) override;
    void stop() override;
    bool isSpeaking() const override { return m_outstanding > 0; }
    QString unavailableReason() const override;
    QStringList engines() const override;
    QString engine() const override { return m_engine; }
    void setEngine(const QString &name) override;
    QStringList voices() const override { return m_voices; }
    void setVoice(const QString &name) override;
    void setRate(double rate) override;

private:
    class Worker;
    void opened(const QString &engine, const QStringList &voices, const QString &failure);
    void done(int generation);
    void setOutstanding(int count);

    QThread m_thread;
    Worker *m_worker = nullptr; // lives on m_thread
    QMediaDevices *m_devices = nullptr;
    int m_releaseAfterMs;
    QString m_wanted; // the engine asked for; empty: the preferred one
    QString m_engine;
    QStringList m_voices;
    QString m_failure;
    QString m_voice;
    double m_rate = 0;
    int m_outstanding = 0;
    int m_generation = 0; // bumped by stop: what the engine reports of older texts is stale
    bool m_started = false;
    bool m_ready = false;
};
