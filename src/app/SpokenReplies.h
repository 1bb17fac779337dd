#pragma once

#include "model/PetMood.h"
#include "voice/SpeechEngine.h"

#include <QObject>
#include <memory>

class AppSettings;
class ChatPanelController;
class Speaker;

// Replies read aloud while the setting is on: follows each chat turn into the speaker, stops
// with Stop, Escape and a new message, and keeps the pet talking for as long as it speaks.
class SpokenReplies : public QObject {
    Q_OBJECT
public:
    // `engine` null: the desktop's (QtSpeechEngine), loaded once the setting is first on.
    SpokenReplies(AppSettings &settings, ChatPanelController &chat, std::unique_ptr<SpeechEngine> engine = nullptr,
                  QObject *parent = nullptr);
    ~SpokenReplies() override;

    SpeechEngine &engine() const { return *m_engine; }
    Speaker &speaker() const { return *m_speaker; }

Q_SIGNALS:
    // The chat's mood, but talking while the cat speaks. Connected after the chat's own mood,
    // so it has the last word.
    void moodChanged(PetMood mood);

private:
    void apply();

    AppSettings &m_settings;
    std::unique_ptr<SpeechEngine> m_engine;
    std::unique_ptr<Speaker> m_speaker;
    PetMood m_chatMood = PetMood::sleeping;
};
