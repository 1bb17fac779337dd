#include "voice/FliteVoice.h"

#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QMutex>
#include <cmath>

extern "C" {
#include <flite.h>
cst_voice *register_cmu_us_kal(const char *voxdir);
cst_voice *register_cmu_us_kal16(const char *voxdir);
cst_voice *register_cmu_us_slt(const char *voxdir);
cst_voice *register_cmu_us_rms(const char *voxdir);
cst_voice *register_cmu_us_awb(const char *voxdir);
}

namespace {

struct BuiltInVoice {
    const char *name;
    cst_voice *(*registerVoice)(const char *);
};

constexpr BuiltInVoice builtInVoices[] = {
    {"slt", register_cmu_us_slt}, {"kal16", register_cmu_us_kal16}, {"rms", register_cmu_us_rms},
    {"awb", register_cmu_us_awb}, {"kal", register_cmu_us_kal},
};

// flite keeps its voices and their features in process globals: one synthesis at a time, even
// with two engines on two threads. Voices once loaded stay for the life of the process.
QMutex &fliteLock() {
    static QMutex lock;
    return lock;
}

cst_voice *loadVoice(const QString &name) {
    static bool initialised = false;
    static cst_voice *loaded[std::size(builtInVoices)] = {};
    if (!initialised) {
        flite_init();
        initialised = true;
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(builtInVoices); ++i)
        if (name == QLatin1String(builtInVoices[i].name)) at = i;
    if (!loaded[at]) loaded[at] = builtInVoices[at].registerVoice(nullptr);
    return loaded[at];
}

// Silence after the words: the sink reports the end once it has taken the last sample, while
// the last fraction of a second is still in the sound server's buffer; letting the sink go then
// cuts only this.
constexpr int trailingSilenceMs = 300;

} // namespace

FliteVoice::~FliteVoice() {
    // The thread may be ending: no deleteLater now.
    if (m_sink) m_sink->disconnect(this);
    delete m_sink;
}

QStringList FliteVoice::voices() {
    QStringList names;
    for (const BuiltInVoice &voice : builtInVoices) names.append(QLatin1String(voice.name));
    return names;
}

void FliteVoice::setVoice(const QString &name) { m_voice = name; }

void FliteVoice::say(const QString &text) {
    release();
    const int serial = ++m_serial;
    QAudioFormat format;
    QByteArray pcm;
    {
        QMutexLocker lock(&fliteLock());
        if (cst_voice *voice = loadVoice(m_voice)) {
            // Twice as slow at -1, twice as fast at 1.
            flite_feat_set_float(voice->features, "duration_stretch", float(std::pow(2.0, -m_rate)));
            if (cst_wave *wave = flite_text_to_wave(text.toUtf8().constData(), voice)) {
                format.setSampleRate(wave->sample_rate);
                format.setChannelCount(wave->num_channels);
                format.setSampleFormat(QAudioFormat::Int16);
                pcm = QByteArray(reinterpret_cast<const char *>(wave->samples),
                                 qsizetype(wave->num_samples) * wave->num_channels * qsizetype(sizeof(short)));
                delete_wave(wave);
            }
        }
    }
    if (!pcm.isEmpty()) {
        pcm.append(format.bytesForDuration(qint64(trailingSilenceMs) * 1000), '\0');
        m_samples = new QBuffer(this);
        m_samples->setData(pcm);
        m_samples->open(QIODevice::ReadOnly);
        // Without a parent: Qt 6.4 gives a sink's parent to the backend's sink as well, and
        // deleting such a sink later crashed.
        m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format);
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            // Idle before the end is a hiccup of the sink: it goes on pulling.
            if (state == QAudio::ActiveState || state == QAudio::SuspendedState ||
                (state == QAudio::IdleState && !m_samples->atEnd() && m_sink->error() == QAudio::NoError))
                return;
            release();
            Q_EMIT finished();
        });
        // Null when the sound server went away.
        if (!m_sink->isNull()) {
            m_sink->start(m_samples);
            if (m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState) return;
        }
        release();
    }
    // Nothing to play (no words, no output): done, once the caller has returned.
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (serial == m_serial) Q_EMIT finished();
        },
        Qt::QueuedConnection);
}

void FliteVoice::stop() {
    ++m_serial;
    release();
}

void FliteVoice::release() {
    if (!m_sink) return;
    // Called from the sink's own signal too: it goes once that has returned.
    m_sink->disconnect(this);
    if (!m_sink->isNull()) m_sink->stop();
    m_sink->deleteLater();
    m_samples->deleteLater();
    m_sink = nullptr;
    m_samples = nullptr;
}
