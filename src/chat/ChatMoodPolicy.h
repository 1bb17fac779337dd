#pragma once

#include "model/PetMood.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ChatTurn;
class Clock;

// The pet's mood while the chat works, its one writer while a turn runs: thinking from the
// message on, talking once the reply's body text shows (not on a stage direction or a lone
// mark), thinking again when that text turns out to be a request for tools, worried when the
// turn fails, listening when it is stopped, and after a reply purring, then happy a little later.
// Hidden chats make a sleeping pet instead of listening, purring and happy.
class ChatMoodPolicy : public QObject {
    Q_OBJECT
public:
    ChatMoodPolicy(Clock &clock, std::function<bool()> isVisible, QObject *parent = nullptr);
    ~ChatMoodPolicy() override;

    void follow(ChatTurn &turn);
    // The reply is typed whole.
    void replyShown();
    // Drops the mood still to come after a reply (a new message, the chat closing).
    void cancelPending();

Q_SIGNALS:
    void moodChanged(PetMood mood);

private:
    QCoro::Task<> runAfterReply(CancellationToken cancel);
    void talk();

    Clock &m_clock;
    std::function<bool()> m_isVisible;
    std::optional<CancellationToken> m_pending;
    QString m_received; // the running turn's text so far
    bool m_talking = false;
};
