/*
 * Wires settings and chat turns to a Speaker driven by a SpeechEngine. Setting changes are
 * forwarded to the engine. Each turn the chat starts feeds its text, its withdrawals and its
 * outcome into the speaker. The speaker's speaking state overrides the chat's mood for as long as
 * it lasts.
 */
#include "app/SpokenReplies.h"

#include "chat/CatWords.h"
#include "chat/ChatPanelController.h"
#include "chat/SpeechPanel.h"
#include "config/AppSettings.h"
#include "voice/QtSpeechEngine.h"
#include "voice/Speaker.h"

SpokenReplies::SpokenReplies(AppSettings &settings, ChatPanelController &chat, std::unique_ptr<SpeechEngine> engine,
                             QObject *parent)
    : QObject(parent), m_settings(settings), m_engine(engine ? std::move(engine) : std::make_unique<QtSpeechEngine>()),
      m_speaker(std::make_unique<Speaker>(*m_engine)) {
    connect(&settings, &AppSettings::readRepliesAloudChanged, this, &SpokenReplies::apply);
    connect(&settings, &AppSettings::speechEngineChanged, m_engine.get(), &SpeechEngine::setEngine);
    connect(&settings, &AppSettings::speechVoiceChanged, m_engine.get(), &SpeechEngine::setVoice);
    connect(&settings, &AppSettings::speechRateChanged, m_engine.get(), &SpeechEngine::setRate);
    // The connections carry only later changes; the current values are pushed here once.
    m_engine->setEngine(settings.speechEngine());
    m_engine->setVoice(settings.speechVoice());
    m_engine->setRate(settings.speechRate());
    apply();

    Speaker *speaker = m_speaker.get();
    connect(&chat, &ChatPanelController::turnStarted, speaker, [speaker](ChatTurn *turn) {
        speaker->begin();
        // Text streams in as it arrives; withdrawn text is taken back out of the speaker.
        connect(turn, &ChatTurn::text, speaker, &Speaker::append);
        connect(turn, &ChatTurn::withdrawn, speaker, &Speaker::withdraw);
        connect(turn, &ChatTurn::finished, speaker, [speaker](const ChatTurn::Outcome &outcome) {
            // Only a real reply is finished, with CatWords::shownReply's version of its text;
            // every other outcome stops speech.
            if (outcome.kind == ChatTurn::Outcome::Kind::reply)
                speaker->finish(CatWords::shownReply(outcome.reply));
            else
                speaker->stop();
        });
    });
    // With no chat view, Escape cannot stop speech.
    if (chat.view()) connect(chat.view(), &SpeechPanel::escapePressed, speaker, &Speaker::stop);

    connect(&chat, &ChatPanelController::moodChanged, this, [this](PetMood mood) {
        // The chat's mood is remembered so it can come back when speech ends; while speaking,
        // talking is sent again in its place.
        m_chatMood = mood;
        if (m_speaker->isSpeaking()) Q_EMIT moodChanged(PetMood::talking);
    });
    connect(speaker, &Speaker::speaking, this,
            [this](bool speaking) { Q_EMIT moodChanged(speaking ? PetMood::talking : m_chatMood); });
}

SpokenReplies::~SpokenReplies() = default;

void SpokenReplies::apply() {
    const bool on = m_settings.readRepliesAloud();
    // The engine loads only for someone who wants to hear it.
    if (on) m_engine->start();
    m_speaker->setEnabled(on);
}
