#pragma once

#include "voice/SpeechInput.h"

#include <QObject>
#include <QString>
#include <functional>

class ChatPanelController;
class MicButton;

// Speech input in the chat: the microphone button in the composer (shown while speech input
// is on), "Listening…" in the status line and the red button while the cat listens, and what
// was heard in the message field, sent at once when "Send after speaking" is on.
class ChatListening : public QObject {
    Q_OBJECT
public:
    ChatListening(ChatPanelController &chat, SpeechInput &input, QObject *parent = nullptr);

    MicButton *micButton() const { return m_button; }

private:
    void showState(SpeechInput::State state);
    void heard(const QString &text, bool sendNow);

    ChatPanelController &m_chat;
    SpeechInput &m_input;
    MicButton *m_button = nullptr; // the composer's child, which outlives this
    std::function<QString()> m_statusBefore; // the status line before listening, put back once heard
    bool m_busy = false;    // listening or writing down
};
