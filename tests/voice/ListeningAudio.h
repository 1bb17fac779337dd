#pragma once

// Real speech for the listening tests: sentences spoken by espeak-ng into WAV files, and a
// private PulseAudio server whose default input listens to a null sink (through a remapped
// source: Qt lists no monitor sources), so what is played into that sink is what the recorder
// hears (no sound card, never the user's microphone).

#include "support/Await.h"
#include "support/PrivatePulseAudio.h"

#include <QAudioDevice>
#include <QDir>
#include <QLocalSocket>
#include <QMediaDevices>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

// `text` spoken by espeak-ng into `path` (22.05 kHz mono WAV).
inline void speakInto(const QString &path, const QString &text) {
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path, text});
    ASSERT_TRUE(espeak.waitForFinished(30000)) << "espeak-ng is needed (scripts/bootstrap installs it)";
    ASSERT_EQ(espeak.exitCode(), 0) << espeak.readAllStandardError().toStdString();
}

// Started on first use; it quits by itself a few seconds after the program's connection goes.
class ListeningAudio : public PrivatePulseAudio {
public:
    static ListeningAudio &shared() {
        static ListeningAudio *source = new ListeningAudio;
        return *source;
    }

    // Plays a WAV file into the sink the default input listens to; returns the player.
    std::unique_ptr<QProcess> play(const QString &path) const {
        auto player = std::make_unique<QProcess>();
        player->setProcessEnvironment(clientEnvironment());
        player->start(QStringLiteral("paplay"), {QStringLiteral("--device=mizzpet_speech"), path});
        return player;
    }

private:
    ListeningAudio()
        : PrivatePulseAudio(QStringLiteral("pulse-speech"),
                            {QStringLiteral("module-null-sink sink_name=mizzpet_speech"),
                             QStringLiteral("module-remap-source master=mizzpet_speech.monitor "
                                            "source_name=mizzpet_microphone")},
                            5) {
        if (isRunning()) pactl({QStringLiteral("set-default-source"), QStringLiteral("mizzpet_microphone")});
    }
};

// Every test that records starts here.
inline void requireListeningAudio() {
    ASSERT_TRUE(ListeningAudio::shared().isRunning()) << "pulseaudio is needed (scripts/bootstrap installs it)";
    ASSERT_TRUE(spinUntil([] { return !QMediaDevices::defaultAudioInput().isNull(); }))
        << "Qt Multimedia sees no input on the private PulseAudio server";
}
