#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <chrono>
#include <memory>

class QAudioSource;
class WavEncoder;

// One take from the default audio input, kept in memory only (the audio never touches the
// disk): Qt Multimedia pushes the device's samples into a sink of ours, converted to 16 kHz
// mono as they come. A take ends when asked or by itself at the longest take, and is handed
// over whole as WAV through `finished`.
class Recorder : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds longestTake{60'000};

    explicit Recorder(QObject *parent = nullptr);
    ~Recorder() override;

    // Starts a take from the default input; false (and `failed`) when there is no input.
    bool start();
    // Ends the take; `finished` follows at once. Does nothing when not recording.
    void stop();
    // Ends the take and throws it away, without `finished`.
    void cancel();
    bool isRecording() const { return m_source != nullptr; }
    // How much the take holds so far.
    std::chrono::milliseconds recorded() const;

    // Tests shorten it.
    void setLongestTake(std::chrono::milliseconds limit) { m_longest = limit; }

Q_SIGNALS:
    void recordingChanged(bool recording);
    // The loudest sample of the latest piece, from 0 to 1: a meter may follow it.
    void levelChanged(double level);
    // The take ended (`byItself`: it reached the longest take); `wav` is 16 kHz mono 16-bit.
    void finished(const QByteArray &wav, bool byItself);
    // The take could not start or broke off; `text` says why, for the status line.
    void failed(const QString &text);

private:
    class Sink;
    void received(const QByteArray &pcm);
    void end(bool byItself, bool keep);

    std::unique_ptr<QAudioSource> m_source;
    std::unique_ptr<Sink> m_sink;
    std::unique_ptr<WavEncoder> m_encoder;
    std::chrono::milliseconds m_longest = longestTake;
    quint64 m_take = 0;   // counts the takes started
    bool m_capped = false; // the take reached the limit; it ends from the event loop
};
