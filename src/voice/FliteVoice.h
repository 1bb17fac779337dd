#pragma once

#include <QObject>
#include <QStringList>

class QAudioSink;
class QBuffer;

// flite's voices, synthesized here and played through a sink of our own that pulls the samples
// at its own pace. (Qt 6.4's flite plugin pushes a whole waveform into a sink that holds a
// fraction of a second, fails with "Audio streaming error." and says nothing.) Synthesis blocks
// for a moment per text: the object lives on the speech thread.
class FliteVoice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FliteVoice() override;

    // The voices built into libflite, the default first.
    static QStringList voices();
    // Unknown or empty: the default voice.
    void setVoice(const QString &name);
    // -1 (slowest) to 1 (fastest).
    void setRate(double rate) { m_rate = rate; }

    // Starts speaking `text`; `finished` follows when it was heard to the end or failed.
    void say(const QString &text);
    // Silences at once; no `finished` for the text it cut.
    void stop();

Q_SIGNALS:
    void finished();

private:
    void release();

    QString m_voice;
    double m_rate = 0;
    QAudioSink *m_sink = nullptr;
    QBuffer *m_samples = nullptr;
    int m_serial = 0; // bumped by each say and stop: a late report of an older text is dropped
};
