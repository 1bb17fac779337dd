#pragma once

// A PulseAudio server of the test program's own, in a folder under the test HOME: no sound
// card and never the user's server. It is named in PULSE_SERVER before Qt Multimedia first looks
// for devices, and quits by itself `exitIdleSeconds` after its last client goes (-1: never).

#include "support/Await.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <memory>
#include <optional>

class PrivatePulseAudio {
public:
    PrivatePulseAudio(const QString &folder, const QStringList &modules, int exitIdleSeconds) {
        const QString runtime = QDir::homePath() + QLatin1Char('/') + folder;
        QDir().mkpath(runtime);
        m_socket = runtime + QStringLiteral("/native");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        m_process.setProcessEnvironment(env);
        // Its output goes nowhere: a pipe would keep a caller reading until the server quits.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("--daemonize=no"),
                              QStringLiteral("-n"),
                              QStringLiteral("--use-pid-file=no"),
                              QStringLiteral("--exit-idle-time=%1").arg(exitIdleSeconds),
                              QStringLiteral("--disable-shm=yes"),
                              QStringLiteral("--log-level=error"),
                              QStringLiteral("-F"),
                              QStringLiteral("/dev/null")};
        for (const QString &module : modules) arguments << QStringLiteral("--load=") + module;
        arguments << QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + m_socket;
        m_process.start(QStringLiteral("pulseaudio"), arguments);
        if (!m_process.waitForStarted(10000)) return;
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + m_socket).toUtf8());
        // The socket file comes before the server listens on it, and Qt asks only once.
        spinUntil([this] {
            QLocalSocket probe;
            probe.connectToServer(m_socket);
            return probe.waitForConnected(200) || !isRunning();
        });
    }
    ~PrivatePulseAudio() {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString socket() const { return m_socket; }
    // The environment of a client of this server (paplay, parec, pactl).
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + m_socket);
        return env;
    }
    // Runs pactl against this server; its standard output, or nothing when it failed.
    std::optional<QByteArray> pactl(const QStringList &arguments) const {
        QProcess pactl;
        pactl.setProcessEnvironment(clientEnvironment());
        pactl.start(QStringLiteral("pactl"), arguments);
        if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) return std::nullopt;
        return pactl.readAllStandardOutput().trimmed();
    }

private:
    QString m_socket;
    QProcess m_process;
};
