#pragma once

#include <QAudioFormat>
#include <QByteArray>

// Speech as transcription servers take it: 16 kHz mono 16-bit PCM in a WAV container, built
// in memory. Whatever the input device gives (other rates, channels, sample formats) is
// converted piece by piece as it arrives, so the recorder can take the device's preferred
// format and a minute of it never piles up unconverted.
class WavEncoder {
public:
    static constexpr int sampleRate = 16000;

    explicit WavEncoder(const QAudioFormat &input);

    // Converts the next bytes of interleaved input frames (a frame may be split across calls).
    // Channels are mixed down; the rate is converted by linear interpolation (enough for speech).
    void append(const QByteArray &pcm);
    // The 16 kHz mono s16 samples so far.
    const QByteArray &speechPcm() const { return m_out; }
    qsizetype frames() const { return m_out.size() / 2; }
    // A complete WAV file of what was appended.
    QByteArray wav() const { return wav(m_out); }

    // A complete WAV file around 16 kHz mono s16 samples.
    static QByteArray wav(const QByteArray &speechPcm);

private:
    QAudioFormat m_format;
    QByteArray m_partial; // the start of a frame split across calls
    qint64 m_consumed = 0; // input frames converted so far
    qint64 m_produced = 0; // output samples so far
    float m_last = 0;      // the previous piece's last frame
    QByteArray m_out;
};
