#pragma once

#include "assistant/AssistantEngine.h"
#include "platform/Cancellation.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

// One message to the engine and its answer. The engine reports a reply's text on engine-wide
// signals; a turn listens to them only while it runs, and one turn runs at a time, so what a
// turn emits is its own. Every turn ends with exactly one `finished`.
class ChatTurn : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind { reply, error, stopped };
        Kind kind = Kind::stopped;
        AssistantReply reply;     // for `reply`
        QString error;            // for `error`: the user-readable description
        QString status;           // for `error`: the status line (ModelStatus)
        bool unreachable = false; // for `error`: no brain answered
    };

    ChatTurn(AssistantEngine &engine, QString input, QObject *parent = nullptr);
    // A turn still running is stopped without a word.
    ~ChatTurn() override;

    const QString &input() const { return m_input; }
    bool isRunning() const { return m_running; }

    // Asks the engine for the answer. May finish before it returns (an answer that needs no model).
    void start();
    // Ends the engine's request; `finished` reports `stopped` at once and nothing follows it.
    void stop();

Q_SIGNALS:
    void text(const QString &piece);
    // The text so far came with a request for tools: it is not the answer.
    void withdrawn();
    void activity(const QString &text);
    void finished(const ChatTurn::Outcome &outcome);

private:
    static QCoro::Task<> ask(AssistantEngine &engine, QString input, CancellationToken stop, QPointer<ChatTurn> self);
    static Outcome failed(const std::exception &error, const QString &description);
    void end(const Outcome &outcome);

    AssistantEngine &m_engine;
    QString m_input;
    CancellationToken m_stop;
    QList<QMetaObject::Connection> m_listening;
    bool m_running = false;
};
