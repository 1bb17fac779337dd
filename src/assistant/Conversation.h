#pragma once

#include "model/OllamaMessage.h"

#include <QList>
#include <QObject>
#include <QString>

// The conversation so far: the user's messages and the final replies (never tool exchanges),
// and how many turns were answered. The engine owns it; the chat's "Forget Everything" clears it.
class Conversation : public QObject {
    Q_OBJECT
public:
    explicit Conversation(QObject *parent = nullptr);

    const QList<OllamaMessage> &messages() const { return m_messages; }
    int turns() const { return m_turns; }

    // A message kept without counting a turn: a question that failed, a fixed explanation.
    void append(const QString &role, const QString &content);
    // An answered turn: its question and reply, counted.
    void addTurn(const QString &question, const QString &reply);
    // Drops all but the last `count` messages; the turn count stays.
    void keepLast(qsizetype count);
    void clear();

Q_SIGNALS:
    void changed();

private:
    QList<OllamaMessage> m_messages;
    int m_turns = 0;
};
