/*
 * Keeps the chat history as plain role and content messages along with a count of answered turns.
 * Each method that changes the history emits changed, and keepLast and clear return without a
 * signal when they have nothing to change.
 */
#include "assistant/Conversation.h"

namespace {
// Fills the three optional members that come after role and content with std::nullopt.
OllamaMessage plainMessage(const QString &role, const QString &content) {
    return OllamaMessage{role, content, std::nullopt, std::nullopt, std::nullopt};
}
} // namespace

Conversation::Conversation(QObject *parent) : QObject(parent) {}

void Conversation::append(const QString &role, const QString &content) {
    m_messages.append(plainMessage(role, content));
    Q_EMIT changed();
}

void Conversation::addTurn(const QString &question, const QString &reply) {
    m_messages.append(plainMessage(QStringLiteral("user"), question));
    m_messages.append(plainMessage(QStringLiteral("assistant"), reply));
    ++m_turns;
    Q_EMIT changed();
}

// Keeps the newest messages. For example, 10 messages with count 4 keeps the last four. When
// nothing would be dropped, no signal is emitted.
void Conversation::keepLast(qsizetype count) {
    if (m_messages.size() <= count) return;
    m_messages = m_messages.mid(m_messages.size() - count);
    Q_EMIT changed();
}

void Conversation::clear() {
    // Returns early so that clearing an already empty conversation does not emit changed.
    if (m_messages.isEmpty() && m_turns == 0) return;
    m_messages.clear();
    m_turns = 0;
    Q_EMIT changed();
}
