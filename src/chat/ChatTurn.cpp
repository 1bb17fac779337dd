/*
 * Runs one exchange with the engine. start connects the turn to the engine's reply, withdrawal and
 * tool-activity signals and launches the ask coroutine, which awaits the response and passes an
 * Outcome to end. end drops those connections and emits finished. stop cancels the token and ends
 * at once with a default Outcome, whose kind is stopped; the coroutine later finds the turn no
 * longer running and returns without a second finished.
 */
#include "chat/ChatTurn.h"

#include "chat/ChatConnection.h"
#include "model/MizzError.h"
#include "providers/ModelStatus.h"

ChatTurn::ChatTurn(AssistantEngine &engine, QString input, QObject *parent)
    : QObject(parent), m_engine(engine), m_input(std::move(input)) {}

// Destruction only disconnects and cancels: unlike stop, it emits no finished.
ChatTurn::~ChatTurn() {
    if (!m_running) return;
    m_running = false;
    for (const auto &connection : m_listening) disconnect(connection);
    m_stop.cancel();
}

void ChatTurn::start() {
    if (m_running) return;
    m_running = true;
    m_listening = {connect(&m_engine, &AssistantEngine::replyText, this, &ChatTurn::text),
                   connect(&m_engine, &AssistantEngine::replyWithdrawn, this, &ChatTurn::withdrawn),
                   connect(&m_engine, &AssistantEngine::toolActivity, this, &ChatTurn::activity)};
    ask(m_engine, m_input, m_stop, this);
}

void ChatTurn::stop() {
    if (!m_running) return;
    m_stop.cancel();
    end(Outcome{});
}

// Builds an error Outcome. The caller supplies the description, because a MizzError carries its
// own user-readable one.
ChatTurn::Outcome ChatTurn::failed(const std::exception &error, const QString &description) {
    Outcome outcome;
    outcome.kind = Outcome::Kind::error;
    outcome.error = description;
    outcome.status = ModelStatus::statusFor(error);
    outcome.unreachable = ChatConnection::isUnreachable(error);
    return outcome;
}

// Holds nothing of the turn but a weak pointer: a stopped or destroyed turn hears nothing more
// from the engine, however long its request takes to wind down.
QCoro::Task<> ChatTurn::ask(AssistantEngine &engine, QString input, CancellationToken stop, QPointer<ChatTurn> self) {
    Outcome outcome;
    try {
        outcome.reply = co_await engine.respond(input, stop);
        outcome.kind = Outcome::Kind::reply;
    } catch (const MizzError &e) {
        outcome = failed(e, e.description());
    } catch (const std::exception &e) {
        outcome = failed(e, QString::fromUtf8(e.what()));
    }
    if (!self || !self->m_running || stop.isCancelled()) co_return;
    self->end(outcome);
}

void ChatTurn::end(const Outcome &outcome) {
    m_running = false;
    for (const auto &connection : m_listening) disconnect(connection);
    m_listening.clear();
    Q_EMIT finished(outcome);
}
