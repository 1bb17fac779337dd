// Speech as the transcription servers take it: whatever the input device gives becomes 16 kHz
// mono 16-bit PCM in a WAV file, with the pitch kept and pieces split anywhere.
#include "voice/WavEncoder.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

// One second of a 440 Hz tone at half scale, in `format`, every channel alike.
QByteArray tone(const QAudioFormat &format) {
    QByteArray pcm;
    // One frame per sample index, for sampleRate frames, so every input lasts exactly one second.
    // For example, 48 kHz stereo float gives 48000 × 2 × 4 = 384000 bytes.
    for (int i = 0; i < format.sampleRate(); ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * 440 * i / format.sampleRate());
        for (int channel = 0; channel < format.channelCount(); ++channel) {
            char bytes[4];
            switch (format.sampleFormat()) {
            case QAudioFormat::UInt8:
                // Unsigned 8-bit centres on 128. The continue skips the shared append below, since
                // this byte is already added.
                pcm.append(char(quint8(std::lround(128 + value * 127))));
                continue;
            case QAudioFormat::Int16:
                qToLittleEndian(qint16(std::lround(value * 32767)), bytes);
                break;
            case QAudioFormat::Int32:
                qToLittleEndian(qint32(std::lround(value * 2147483647.0)), bytes);
                break;
            default:
                // Float falls here: four little-endian bytes, and bytesPerSample decides how many
                // bytes of the buffer are appended.
                qToLittleEndian(float(value), bytes);
            }
            pcm.append(bytes, format.bytesPerSample());
        }
    }
    return pcm;
}

QAudioFormat formatOf(int rate, int channels, QAudioFormat::SampleFormat sample) {
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(channels);
    format.setSampleFormat(sample);
    return format;
}

// Reads mono 16-bit output, where frame n starts at byte 2n.
qint16 sampleAt(const QByteArray &pcm, qsizetype frame) { return qFromLittleEndian<qint16>(pcm.constData() + frame * 2); }

} // namespace

TEST(WavEncoder, EveryInputFormatBecomesTheSameSixteenKilohertzMonoTone) {
    const struct {
        QAudioFormat format;
        const char *name;
    } rows[] = {
        {formatOf(16000, 1, QAudioFormat::Int16), "16 kHz mono s16 (as is)"},
        {formatOf(48000, 2, QAudioFormat::Float), "48 kHz stereo float"},
        {formatOf(44100, 1, QAudioFormat::UInt8), "44.1 kHz mono u8"},
        {formatOf(22050, 2, QAudioFormat::Int32), "22.05 kHz stereo s32"},
        {formatOf(8000, 1, QAudioFormat::Int16), "8 kHz mono s16 (upsampled)"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray input = tone(row.format);
        WavEncoder whole(row.format);
        whole.append(input);
        const QByteArray pcm = whole.speechPcm();
        // Whatever the input rate, one second of input must come out as about 16000 output frames.
        EXPECT_NEAR(double(whole.frames()), 16000.0, 1.0);

        int peak = 0;
        int rising = 0; // one upward zero crossing a period
        for (qsizetype i = 1; i < whole.frames(); ++i) {
            peak = std::max(peak, std::abs(int(sampleAt(pcm, i))));
            if (sampleAt(pcm, i - 1) < 0 && sampleAt(pcm, i) >= 0) ++rising;
        }
        // Half of 32767 is about 16384. The tolerance of 400 absorbs rounding and resampling.
        EXPECT_NEAR(peak, 16384, 400);
        // A 440 Hz tone over one second crosses zero upward 440 times, so the pitch survived the
        // rate change.
        EXPECT_NEAR(rising, 440, 1);

        // Pieces that split frames and samples anywhere give the same samples.
        WavEncoder pieces(row.format);
        // 997-byte pieces are not a multiple of any frame size in the table (1, 2 or 8 bytes), so
        // pieces end mid-sample and mid-frame.
        for (qsizetype at = 0; at < input.size(); at += 997) pieces.append(input.mid(at, 997));
        EXPECT_EQ(pieces.speechPcm(), pcm);
    }
    // The device's own format passes through untouched.
    const QAudioFormat speech = formatOf(16000, 1, QAudioFormat::Int16);
    WavEncoder same(speech);
    same.append(tone(speech));
    // At the target format the output equals the input byte for byte.
    EXPECT_EQ(same.speechPcm(), tone(speech));
}

TEST(WavEncoder, WritesACompleteWavHeader) {
    const QByteArray pcm(3200, '\x01'); // 0.1 s
    const QByteArray wav = WavEncoder::wav(pcm);
    // A 44-byte header comes before the samples.
    ASSERT_EQ(wav.size(), 44 + 3200);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size counts everything after its first 8 bytes: 44 − 8 = 36 header bytes plus the
    // data.
    EXPECT_EQ(u32(4), 36u + 3200u);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);      // PCM
    EXPECT_EQ(u16(22), 1);      // mono
    EXPECT_EQ(u32(24), 16000u); // rate
    // 16000 frames a second × 2 bytes a frame.
    EXPECT_EQ(u32(28), 32000u); // bytes a second
    // Block align of 2 bytes, then 16 bits per sample.
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(wav.mid(36, 4), "data");
    // The data chunk's size is the sample bytes alone, here 3200.
    EXPECT_EQ(u32(40), 3200u);
    EXPECT_EQ(wav.mid(44), pcm);
}
