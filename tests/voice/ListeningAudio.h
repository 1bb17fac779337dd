#pragma once

// Real speech for the listening tests: sentences spoken by espeak-ng into WAV files, and a
// private PulseAudio server whose default input listens to a null sink (through a remapped
// source: Qt lists no monitor sources), so what is played into that sink is what the recorder
// hears (no sound card, never the user's microphone).

#include "support/Await.h"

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

// Started on first use and named in PULSE_SERVER before Qt Multimedia first looks for devices;
// it quits by itself a few seconds after the program's connection goes.
class ListeningAudio {
public:
    static ListeningAudio &shared() {
        static ListeningAudio *source = new ListeningAudio;
        return *source;
    }
    bool isRunning() const { return m_process && m_process->state() == QProcess::Running; }

    // Plays a WAV file into the sink the default input listens to; returns the player.
    std::unique_ptr<QProcess> play(const QString &path) const {
        auto player = std::make_unique<QProcess>();
        player->setProcessEnvironment(environment());
        player->start(QStringLiteral("paplay"), {QStringLiteral("--device=mizzpet_speech"), path});
        return player;
    }

private:
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
        return env;
    }

    ListeningAudio() {
        const QString runtime = QDir::homePath() + QStringLiteral("/pulse-speech");
        QDir().mkpath(runtime);
        m_socket = runtime + QStringLiteral("/native");
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process->setProcessEnvironment(env);
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
        m_process->start(QStringLiteral("pulseaudio"),
                         {QStringLiteral("--daemonize=no"), QStringLiteral("-n"), QStringLiteral("--use-pid-file=no"),
                          QStringLiteral("--exit-idle-time=5"), QStringLiteral("--disable-shm=yes"),
                          QStringLiteral("--log-level=error"), QStringLiteral("-F"), QStringLiteral("/dev/null"),
                          QStringLiteral("--load=module-null-sink sink_name=mizzpet_speech"),
                          QStringLiteral("--load=module-remap-source master=mizzpet_speech.monitor "
                                         "source_name=mizzpet_microphone"),
                          QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + m_socket});
        if (!m_process->waitForStarted(10000)) return;
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + m_socket).toUtf8());
        spinUntil([this] {
            QLocalSocket probe;
            probe.connectToServer(m_socket);
            return probe.waitForConnected(200) || !isRunning();
        });
        QProcess pactl;
        pactl.setProcessEnvironment(environment());
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), QStringLiteral("mizzpet_microphone")});
        pactl.waitForFinished(10000);
    }

    QString m_socket;
    std::unique_ptr<QProcess> m_process;
};

// Every test that records starts here.
inline void requireListeningAudio() {
    ASSERT_TRUE(ListeningAudio::shared().isRunning()) << "pulseaudio is needed (scripts/bootstrap installs it)";
    ASSERT_TRUE(spinUntil([] { return !QMediaDevices::defaultAudioInput().isNull(); }))
        << "Qt Multimedia sees no input on the private PulseAudio server";
}
