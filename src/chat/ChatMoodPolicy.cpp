/*
 * Sets the pet's mood from one ChatTurn's signals and from replyShown. follow resets the shared
 * state and connects the turn's text, withdrawn and finished signals. replyShown emits the
 * after-reply mood and starts a cancellable 2200 ms wait for the next one. m_received and
 * m_talking carry state between these handlers.
 */
#include "chat/ChatMoodPolicy.h"

#include "chat/ChatPresentation.h"
#include "chat/ChatTurn.h"
#include "platform/Clock.h"

#include <QPointer>
#include <chrono>

using namespace std::chrono_literals;

ChatMoodPolicy::ChatMoodPolicy(Clock &clock, std::function<bool()> isVisible, QObject *parent)
    : QObject(parent), m_clock(clock), m_isVisible(std::move(isVisible)) {}

ChatMoodPolicy::~ChatMoodPolicy() { cancelPending(); }

void ChatMoodPolicy::follow(ChatTurn &turn) {
    // A previous reply's delayed mood must not land during the new turn.
    cancelPending();
    m_received.clear();
    m_talking = false;
    Q_EMIT moodChanged(PetMood::thinking);
    connect(&turn, &ChatTurn::text, this, [this](const QString &piece) {
        m_received += piece;
        // Talking starts once, when the accumulated text settles to something non-empty; pieces
        // that settle to nothing keep the pet thinking.
        if (!m_talking && !ChatPresentation::settledText(m_received).isEmpty()) talk();
    });
    connect(&turn, &ChatTurn::withdrawn, this, [this] {
        m_received.clear();
        // Only a turn that had reached talking goes back to thinking; otherwise the mood is left
        // as it is.
        if (!std::exchange(m_talking, false)) return;
        Q_EMIT moodChanged(PetMood::thinking);
    });
    connect(&turn, &ChatTurn::finished, this, [this](const ChatTurn::Outcome &outcome) {
        switch (outcome.kind) {
        case ChatTurn::Outcome::Kind::reply:
            // A reply with no streamed body text starts to show now.
            if (!m_talking) talk();
            break;
        case ChatTurn::Outcome::Kind::error:
            Q_EMIT moodChanged(PetMood::worried);
            break;
        case ChatTurn::Outcome::Kind::stopped:
            Q_EMIT moodChanged(m_isVisible() ? PetMood::listening : PetMood::sleeping);
            break;
        }
    });
}

void ChatMoodPolicy::talk() {
    m_talking = true;
    Q_EMIT moodChanged(PetMood::talking);
}

void ChatMoodPolicy::replyShown() {
    m_talking = false;
    Q_EMIT moodChanged(m_isVisible() ? PetMood::purring : PetMood::sleeping);
    // Replaces any earlier wait, so only the latest reply's timer can emit.
    cancelPending();
    m_pending = CancellationToken();
    runAfterReply(*m_pending);
}

void ChatMoodPolicy::cancelPending() {
    if (m_pending) m_pending->cancel();
    m_pending.reset();
}

QCoro::Task<> ChatMoodPolicy::runAfterReply(CancellationToken cancel) {
    QPointer<ChatMoodPolicy> self(this);
    const bool elapsed = co_await m_clock.sleep(2200ms, cancel);
    // Nothing is emitted if the wait was cut short, the object was destroyed while it slept, or
    // the token was cancelled.
    if (!elapsed || !self || cancel.isCancelled()) co_return;
    Q_EMIT moodChanged(m_isVisible() ? PetMood::happy : PetMood::sleeping);
}
