#pragma once

#include "voice/SpeechEngine.h"

#include <QString>
#include <QStringList>

// Records what it is asked to say; an utterance ends when the test says so.
class FakeSpeechEngine : public SpeechEngine {
public:
    QStringList said;  // everything ever asked for, in order
    QStringList queue; // what is still to be spoken
    int stops = 0;

    void say(const QString &text) override {
        said.append(text);
        queue.append(text);
        if (queue.size() == 1) Q_EMIT speakingChanged(true);
    }
    void stop() override {
        ++stops;
        const bool was = !queue.isEmpty();
        queue.clear();
        if (was) Q_EMIT speakingChanged(false);
    }
    void finishOne() {
        queue.removeFirst();
        Q_EMIT utteranceFinished();
        if (queue.isEmpty()) Q_EMIT speakingChanged(false);
    }
    bool isSpeaking() const override { return !queue.isEmpty(); }
    QString reason; // why it cannot speak; empty: it can
    QStringList voiceNames;
    int starts = 0;
    void start() override { ++starts; }
    QString unavailableReason() const override { return reason; }
    QStringList engines() const override { return {QStringLiteral("fake")}; }
    QString engine() const override { return QStringLiteral("fake"); }
    QString engineAsked, voice;
    double rate = 0;
    void setEngine(const QString &name) override { engineAsked = name; }
    QStringList voices() const override { return voiceNames; }
    void setVoice(const QString &name) override { voice = name; }
    void setRate(double r) override { rate = r; }
};
