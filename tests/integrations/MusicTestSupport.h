#pragma once

// Real sound for the music tests: tones encoded by GStreamer's own tools, a private PulseAudio
// server whose only output is a null sink (so Qt Multimedia plays for real on machines with
// no sound card, and never on the user's speakers), and a private session bus.

#include "support/Await.h"
#include "support/PrivatePulseAudio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <taglib/fileref.h>
#include <taglib/tag.h>

struct ToneTags {
    const char *title = "";
    const char *artist = "";
    const char *album = "";
    unsigned track = 0;
};

// A sine tone of `tenths` tenths of a second, in the format `path` ends with (.ogg, .flac,
// .wav), tagged with `tags`.
inline void writeTone(const QString &path, int tenths, const ToneTags &tags = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QStringList encoder =
        suffix == QLatin1String("ogg")
            ? QStringList{QStringLiteral("vorbisenc"), QStringLiteral("!"), QStringLiteral("oggmux")}
        : suffix == QLatin1String("flac") ? QStringList{QStringLiteral("flacenc")}
                                          : QStringList{QStringLiteral("wavenc")};
    // 4410 samples a buffer at 44.1 kHz: one buffer a tenth of a second.
    const QStringList arguments =
        QStringList{QStringLiteral("-q"),
                    QStringLiteral("audiotestsrc"),
                    QStringLiteral("num-buffers=") + QString::number(tenths),
                    QStringLiteral("samplesperbuffer=4410"),
                    QStringLiteral("!"),
                    QStringLiteral("audio/x-raw,rate=44100,channels=1"),
                    QStringLiteral("!"),
                    QStringLiteral("audioconvert"),
                    QStringLiteral("!")} +
        encoder + QStringList{QStringLiteral("!"), QStringLiteral("filesink"), QStringLiteral("location=") + path};
    QProcess gst;
    gst.start(QStringLiteral("gst-launch-1.0"), arguments);
    ASSERT_TRUE(gst.waitForFinished(30000)) << "gst-launch-1.0 (gstreamer1.0-tools) is needed";
    ASSERT_EQ(gst.exitCode(), 0) << gst.readAllStandardError().toStdString();
    if (!*tags.title && !*tags.artist && !*tags.album && !tags.track) return;
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileRef file(name.constData());
    ASSERT_FALSE(file.isNull());
    file.tag()->setTitle(TagLib::String(tags.title, TagLib::String::UTF8));
    file.tag()->setArtist(TagLib::String(tags.artist, TagLib::String::UTF8));
    file.tag()->setAlbum(TagLib::String(tags.album, TagLib::String::UTF8));
    file.tag()->setTrack(tags.track);
    ASSERT_TRUE(file.save());
}

// A PulseAudio server of this test program with one null sink, started on first use. It is never
// stopped by the program: it quits by itself a few seconds after the program's connection goes.
class NullAudioServer : public PrivatePulseAudio {
public:
    static NullAudioServer &shared() {
        static NullAudioServer *server = new NullAudioServer;
        return *server;
    }
    bool removeOutput() { return pactl({QStringLiteral("unload-module"), QStringLiteral("module-null-sink")}).has_value(); }
    bool addOutput() {
        return pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                      QStringLiteral("sink_name=mizzpet_null")})
            .has_value();
    }

private:
    NullAudioServer()
        : PrivatePulseAudio(QStringLiteral("pulse-null"), {QStringLiteral("module-null-sink sink_name=mizzpet_null")}, 5) {}
};

// Every test that plays sound starts here.
inline void requireNullAudio() {
    ASSERT_TRUE(NullAudioServer::shared().isRunning()) << "pulseaudio is needed (scripts/bootstrap installs it)";
    ASSERT_TRUE(spinUntil([] { return !QMediaDevices::audioOutputs().isEmpty(); }))
        << "Qt Multimedia sees no output on the private PulseAudio server";
}

// A dbus-daemon of its own for one test.
class PrivateSessionBus {
public:
    PrivateSessionBus() {
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(10000)) return;
        spinUntil([this] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; });
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateSessionBus() {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }
    QString address() const { return m_address; }

    // Runs `gdbus` against this bus and answers what it printed (empty on failure).
    QString gdbus(const QStringList &arguments) const {
        QProcess client;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        client.setProcessEnvironment(env);
        client.start(QStringLiteral("gdbus"), arguments);
        // The player answers from this thread's event loop, so wait by running it.
        spinUntil([&] { return client.state() == QProcess::NotRunning; }, 20000);
        return client.exitCode() == 0 ? QString::fromUtf8(client.readAllStandardOutput()).trimmed() : QString();
    }

private:
    QProcess m_daemon;
    QString m_address;
};
