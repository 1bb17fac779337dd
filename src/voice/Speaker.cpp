/*
 * Speaks one reply sentence by sentence: `begin` arms it only when enabled, `append` feeds
 * streamed pieces through the splitter, `finish` speaks what remains (or the whole reply when
 * nothing streamed), and `withdraw` drops what was streamed. `m_following` gates every call
 * between `begin` and `finish` or `stop`.
 */
#include "voice/Speaker.h"

#include "voice/SpeechEngine.h"

Speaker::Speaker(SpeechEngine &engine, QObject *parent) : QObject(parent), m_engine(engine) {
    connect(&m_engine, &SpeechEngine::speakingChanged, this, &Speaker::speaking);
}

void Speaker::setEnabled(bool on) {
    if (m_enabled == on) return;
    if (!on) stop();
    m_enabled = on;
}

bool Speaker::isSpeaking() const { return m_engine.isSpeaking(); }

void Speaker::begin() {
    stop();
    m_following = m_enabled;
}

void Speaker::append(const QString &piece) {
    if (!m_following) return;
    m_streamed = true;
    for (const QString &sentence : m_splitter.feed(piece)) speak(sentence);
}

void Speaker::withdraw() {
    if (!m_following) return;
    m_splitter.reset();
    m_streamed = false;
    m_engine.stop();
}

void Speaker::finish(const QString &reply) {
    if (!m_following) return;
    if (m_streamed) {
        // The pieces were already fed, so only the splitter's held-back tail is left.
        speak(m_splitter.flush());
    } else {
        for (const QString &sentence : m_splitter.feed(reply)) speak(sentence);
        speak(m_splitter.flush());
    }
    m_following = m_streamed = false;
}

void Speaker::stop() {
    m_following = m_streamed = false;
    m_splitter.reset();
    if (m_engine.isSpeaking()) m_engine.stop();
}

void Speaker::speak(const QString &sentence) {
    const QString text = SpeechText::spoken(sentence);
    // Text that comes out empty once made spoken is not sent to the engine.
    if (!text.isEmpty()) m_engine.say(text);
}
