#pragma once

#include "voice/SpeechText.h"

#include <QObject>
#include <QPointer>
#include <QString>

class SpeechEngine;

// Reads a reply aloud while it streams in: each sentence goes to the engine the moment it is
// complete, cleaned of what is not speech. Text that turns out not to be the answer (it came
// with a request for tools) is dropped at once, with whatever of it is still being spoken; a
// new message, Stop and Escape silence it. Does nothing while switched off.
class Speaker : public QObject {
    Q_OBJECT
public:
    explicit Speaker(SpeechEngine &engine, QObject *parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Off also silences what is being spoken.
    void setEnabled(bool on);
    bool isSpeaking() const;

public Q_SLOTS:
    // A new reply begins: anything still spoken of the last one stops.
    void begin();
    // A piece of the reply's text as it arrives.
    void append(const QString &piece);
    // The text since `begin` (or the last withdrawal) is not the answer.
    void withdraw();
    // The reply is complete; `reply` is its whole text, spoken when nothing of it streamed.
    void finish(const QString &reply);
    // Silence now; the rest of this reply is not spoken either.
    void stop();

Q_SIGNALS:
    void speaking(bool speaking);

private:
    void speak(const QString &sentence);

    SpeechEngine &m_engine;
    SpeechText::SentenceSplitter m_splitter;
    bool m_enabled = false;
    bool m_following = false; // between begin and finish or stop
    bool m_streamed = false;  // some of the reply's text arrived since begin or the last withdrawal
};
