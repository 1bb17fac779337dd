#include "voice/Recorder.h"

#include "voice/WavEncoder.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QIODevice>
#include <QMediaDevices>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

// Where Qt Multimedia writes the samples (push mode): straight on to the recorder.
class Recorder::Sink : public QIODevice {
public:
    explicit Sink(Recorder *recorder) : m_recorder(recorder) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override {
        m_recorder->received(QByteArray(data, size));
        return size;
    }

private:
    Recorder *m_recorder;
};

namespace {
// The loudest of the 16-bit samples, from 0 to 1.
double peakOf(const QByteArray &speechPcm, qsizetype fromFrame) {
    int peak = 0;
    for (qsizetype i = fromFrame * 2; i + 1 < speechPcm.size(); i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(speechPcm.constData() + i))));
    return peak / 32768.0;
}
} // namespace

Recorder::Recorder(QObject *parent) : QObject(parent) {}

Recorder::~Recorder() {
    if (m_source) {
        m_source->disconnect(this);
        m_source->stop();
    }
}

bool Recorder::start() {
    if (isRecording()) return true;
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        Q_EMIT failed(tr("There is no microphone to listen with."));
        return false;
    }
    // 16 kHz mono 16-bit when the device offers it; otherwise its own format, converted here.
    QAudioFormat format;
    format.setSampleRate(WavEncoder::sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) format = device.preferredFormat();

    ++m_take;
    m_encoder = std::make_unique<WavEncoder>(format);
    m_sink = std::make_unique<Sink>(this);
    m_source = std::make_unique<QAudioSource>(device, format);
    connect(m_source.get(), &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (state != QAudio::StoppedState || !m_source || m_source->error() == QAudio::NoError) return;
        // Ended from the event loop: the source is still inside its own signal here.
        QMetaObject::invokeMethod(
            this,
            [this, take = m_take] {
                if (take != m_take || !m_source) return;
                end(false, false);
                Q_EMIT failed(tr("The microphone stopped working."));
            },
            Qt::QueuedConnection);
    });
    m_source->start(m_sink.get());
    if (m_source->error() != QAudio::NoError) {
        end(false, false);
        Q_EMIT failed(tr("The microphone cannot be opened."));
        return false;
    }
    Q_EMIT recordingChanged(true);
    return true;
}

void Recorder::stop() { end(false, true); }

void Recorder::cancel() { end(false, false); }

std::chrono::milliseconds Recorder::recorded() const {
    return std::chrono::milliseconds(m_encoder ? m_encoder->frames() * 1000 / WavEncoder::sampleRate : 0);
}

void Recorder::received(const QByteArray &pcm) {
    if (!m_encoder) return;
    const qsizetype before = m_encoder->frames();
    m_encoder->append(pcm);
    Q_EMIT levelChanged(peakOf(m_encoder->speechPcm(), before));
    // Ended from the event loop: Qt Multimedia is still inside its write here.
    if (recorded() >= m_longest && !std::exchange(m_capped, true))
        QMetaObject::invokeMethod(
            this, [this, take = m_take] { if (take == m_take) end(true, true); }, Qt::QueuedConnection);
}

void Recorder::end(bool byItself, bool keep) {
    if (!m_source) return;
    // Released first, so a late write from the device finds no take to add to.
    std::unique_ptr<QAudioSource> source = std::move(m_source);
    source->disconnect(this);
    source->stop();
    std::unique_ptr<WavEncoder> encoder = std::move(m_encoder);
    m_capped = false;
    m_sink.reset();
    QByteArray take = keep ? encoder->wav() : QByteArray();
    // A take that ran past the limit in its last piece is cut to it.
    const qsizetype limit = 44 + qsizetype(m_longest.count()) * WavEncoder::sampleRate / 1000 * 2;
    if (byItself && take.size() > limit) take = WavEncoder::wav(encoder->speechPcm().left(limit - 44));
    Q_EMIT recordingChanged(false);
    if (keep) Q_EMIT finished(take, byItself);
}
