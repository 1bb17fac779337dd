/*
 * Converts captured audio to 16 kHz mono 16-bit PCM and wraps it in a WAV file. `append` reads
 * each frame's samples as floats, averages the channels and resamples by linear interpolation.
 * Between calls it carries the bytes of a split frame, the counts of input frames and output
 * samples, and the last mono value. `wav` puts the 44-byte header around the samples.
 */
#include "voice/WavEncoder.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// One sample as a float in [-1, 1].
float sampleAt(const char *data, QAudioFormat::SampleFormat format) {
    switch (format) {
    case QAudioFormat::UInt8:
        // Unsigned 8-bit is centred on 128: 0 gives -1 and 128 gives 0.
        return (float(quint8(*data)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16:
        return float(qFromLittleEndian<qint16>(data)) / 32768.0f;
    case QAudioFormat::Int32:
        return float(double(qFromLittleEndian<qint32>(data)) / 2147483648.0);
    case QAudioFormat::Float:
        return qFromLittleEndian<float>(data);
    // Any other sample format reads as silence.
    default:
        return 0.0f;
    }
}

void appendLE32(QByteArray &out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLE16(QByteArray &out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}
} // namespace

WavEncoder::WavEncoder(const QAudioFormat &input) : m_format(input) {}

void WavEncoder::append(const QByteArray &pcm) {
    const int channels = std::max(1, m_format.channelCount());
    const int sampleBytes = m_format.bytesPerSample();
    const int inRate = m_format.sampleRate();
    // A format with no sample size or no rate yields nothing.
    if (sampleBytes <= 0 || inRate <= 0) return;
    const qsizetype frameBytes = qsizetype(sampleBytes) * channels;
    // Bytes of an unfinished frame wait in `m_partial`: with 4-byte stereo frames, a 10-byte piece
    // converts 2 frames and keeps 2 bytes.
    QByteArray data = m_partial + pcm;
    const qsizetype frames = data.size() / frameBytes;
    m_partial = data.mid(frames * frameBytes);
    if (frames == 0) return;

    std::vector<float> mono(static_cast<size_t>(frames));
    for (qsizetype frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < channels; ++channel)
            sum += sampleAt(data.constData() + frame * frameBytes + channel * sampleBytes, m_format.sampleFormat());
        mono[size_t(frame)] = sum / float(channels);
    }
    // Positions are exact fractions of input frames, so pieces of any size give the same samples.
    const qint64 first = m_consumed; // the input frame mono[0] is
    const qint64 last = first + frames - 1;
    // Only the frame just before this piece can be needed from earlier, since the loop stopped
    // last time once `before + 1` passed the last frame; `m_last` serves it.
    const auto at = [&](qint64 index) { return index < first ? m_last : mono[size_t(index - first)]; };
    for (;; ++m_produced) {
        // Output sample n lies at input position n * inRate / 16000. At 48 kHz, sample 1 is
        // exactly frame 3. At 44.1 kHz it is 2 remainder 12100, a weight of 0.75625 between frames
        // 2 and 3.
        const qint64 scaled = m_produced * inRate;
        const qint64 before = scaled / sampleRate;
        const qint64 remainder = scaled % sampleRate;
        // `m_produced` is not advanced here, so the same sample is tried again when the next piece
        // arrives.
        if (before > last || (remainder != 0 && before + 1 > last)) break; // the next piece has it
        const float weight = float(remainder) / float(sampleRate);
        const float value = remainder == 0 ? at(before) : at(before) * (1.0f - weight) + at(before + 1) * weight;
        char bytes[2];
        // Scaled as it was read, so 16-bit input comes out bit for bit.
        qToLittleEndian(qint16(std::clamp(std::lround(value * 32768.0f), -32768L, 32767L)), bytes);
        m_out.append(bytes, 2);
    }
    m_consumed += frames;
    m_last = mono.back();
}

QByteArray WavEncoder::wav(const QByteArray &speechPcm) {
    const auto dataBytes = quint32(speechPcm.size());
    QByteArray out;
    out.reserve(44 + speechPcm.size());
    out.append("RIFF", 4);
    // The RIFF size counts everything after its own field: the 44-byte header minus 8, plus the
    // data.
    appendLE32(out, 36 + dataBytes);
    out.append("WAVEfmt ", 8);
    appendLE32(out, 16);             // the format chunk's size
    appendLE16(out, 1);              // PCM
    appendLE16(out, 1);              // mono
    appendLE32(out, sampleRate);     // frames a second
    appendLE32(out, sampleRate * 2); // bytes a second
    appendLE16(out, 2);              // bytes a frame
    appendLE16(out, 16);             // bits a sample
    out.append("data", 4);
    appendLE32(out, dataBytes);
    out.append(speechPcm);
    return out;
}
