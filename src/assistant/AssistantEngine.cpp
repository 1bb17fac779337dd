/*
 * Runs assistant turns. prepareTurn retrieves memories, racing the query embedding against a 250
 * ms timer, then builds the system prompt and a trimmed history. converse streams the model's
 * reply and loops through tool passes. finishTurn records the exchange in the conversation and
 * queues a memory job. The jobs run one at a time on a MemoryWorker shared by pointer, outside any
 * turn. The engine cancels the worker when it is destroyed, and memoryWorkFinished waits for it.
 * The conversation, transcriptMark and the worker carry state from one turn to the next.
 */
#include "assistant/AssistantEngine.h"

#include "assistant/AssistantEnginePrivate.h"
#include "assistant/tools/ToolRegistry.h"
#include "config/AppSettings.h"
#include "integrations/AppleMusicTool.h"
#include "integrations/AppleNotesTool.h"
#include "integrations/CalendarTool.h"
#include "memory/MemoryStore.h"
#include "platform/Awaitable.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "providers/ModelService.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextBoundaryFinder>
#include <chrono>

namespace {

// History messages sent after the system message, the new question included.
constexpr int historyLimit = 14;
constexpr int retrievalLimit = 6;
// Local providers get at most this many follow-up requests after tool results.
constexpr int localToolPasses = 3;
// One reply's calls beyond this many are answered without running, so a runaway reply costs a
// bounded moment and the model still sees an answer for every call.
constexpr int maxToolCallsPerReply = 8;
// Every sixth turn, the last 12 messages are queued for compression and only 8 stay in the
// conversation.
constexpr int compressionEvery = 6;
constexpr int transcriptMessages = 12;
constexpr int keptAfterCompression = 8;
constexpr std::chrono::milliseconds embeddingWait{250};

OllamaMessage plainMessage(const QString &role, const QString &content) {
    return OllamaMessage{role, content, std::nullopt, std::nullopt, std::nullopt};
}

// The first `count` user-perceived characters (grapheme clusters) of `text`.
QString leadingCharacters(const QString &text, int count) {
    // Each cluster is at least one code unit, so a text no longer than `count` has no more than
    // `count` clusters.
    if (text.size() <= count) return text; // fewer code units than clusters asked for
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        // The text ran out of boundaries first, so it is returned whole. Example: "abc" with count
        // 2 stops at boundary 2 and gives "ab".
        if (next < 0) return text;
        end = next;
    }
    return text.left(end);
}

using EmbeddingResult = std::optional<Embedding>;
using EmbeddingDone = std::function<void(EmbeddingResult)>;

// The two contestants of the retrieval race. Each runs detached and reports through `done`;
// whichever reports second is ignored.
QCoro::Task<> embeddingContestant(std::shared_ptr<ModelService> models, QString text, CancellationToken cancel,
                                  EmbeddingDone done) {
    EmbeddingResult vector;
    try {
        // The shared_ptr keeps the model service alive for this detached call.
        vector = co_await models->embed(text, cancel);
    } catch (...) {
        // embed never fails by contract; a stray error only means "no vector"
    }
    // A failed embed reports no vector at once; it can win the race before the timer does.
    done(std::move(vector));
}

QCoro::Task<> timeoutContestant(Clock *clock, CancellationToken cancel, EmbeddingDone done) {
    // The sleep can be cancelled; it is cancelled once the embedding has won.
    co_await clock->sleep(embeddingWait, cancel);
    done(std::nullopt);
}

// The query vector if the model service produces it within a quarter of a second. The loser
// is cancelled and never awaited, so a slow embedding server cannot hold the turn.
QCoro::Task<EmbeddingResult> retrievalEmbedding(std::shared_ptr<ModelService> models, Clock *clock, QString input) {
    CancellationToken embedCancel;
    CancellationToken sleepCancel;
    // Awaitables are named: GCC 12 destroys some temporaries of a co_await expression twice.
    CallbackAwaitable<EmbeddingResult> race([&](EmbeddingDone done) {
        embeddingContestant(models, input, embedCancel, done);
        timeoutContestant(clock, sleepCancel, done);
    });
    EmbeddingResult result = co_await race;
    // Both are cancelled after the first answer; the loser's late report is ignored.
    embedCancel.cancel();
    sleepCancel.cancel();
    co_return result;
}

void notifyIdle(MemoryWorker &worker) {
    // The waiter list is emptied before the waiters resume, so one that registers again lands in a
    // fresh list.
    auto waiters = std::move(worker.idleWaiters);
    worker.idleWaiters.clear();
    for (auto &resume : waiters) resume(true);
}

QCoro::Task<> runMemoryWork(std::shared_ptr<MemoryWorker> worker) {
    // Jobs run in order, one at a time. Stop is checked after each await because the engine's
    // destructor may cancel it meanwhile; the shared_ptr keeps the worker alive past the engine.
    while (!worker->jobs.empty() && !worker->stop.isCancelled()) {
        const MemoryJob job = std::move(worker->jobs.front());
        worker->jobs.pop_front();
        try {
            const EmbeddingResult vector = co_await worker->models->embed(job.episode, worker->stop);
            if (worker->stop.isCancelled()) break;
            // The episode is stored as an episodic record, with or without a vector.
            co_await worker->memory->add(MemoryRecord::Kind::episodic, job.episode, 0.35, vector, job.seenAt);
            if (worker->stop.isCancelled()) break;
            if (job.transcript)
                co_await assistant_detail::compressTranscript(worker->models, worker->memory, *job.transcript,
                                                              worker->stop, job.transcriptSeenAt);
            if (worker->stop.isCancelled()) break;
            // Only jobs from a compression turn prune memory.
            if (job.sixthTurn) co_await worker->memory->prune(worker->clock->now());
        } catch (...) {
            // memory work reports nothing; the next job still runs
        }
    }
    // running is cleared before waiters resume, so memoryWorkFinished sees an idle worker.
    worker->running = false;
    notifyIdle(*worker);
}

void scheduleMemoryWork(const std::shared_ptr<MemoryWorker> &worker, MemoryJob job) {
    worker->jobs.push_back(std::move(job));
    // A loop already running picks up the new job; only the first job of a batch starts one.
    if (worker->running) return;
    worker->running = true;
    // Started from the event loop so that it never runs inside the turn that queued it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [worker] { runMemoryWork(worker); }, Qt::QueuedConnection);
}

} // namespace

AssistantEngine::AssistantEngine() : AssistantEngine(Dependencies{}) {}

AssistantEngine::AssistantEngine(Dependencies dependencies) : d(std::make_unique<Impl>()) {
    // Each dependency is taken from `dependencies` when given, otherwise a default is built.
    d->clock = dependencies.clock ? dependencies.clock : &Clock::system();
    d->models = dependencies.models ? std::move(dependencies.models) : std::make_shared<ModelService>();
    d->memory =
        dependencies.memory ? std::move(dependencies.memory) : std::make_shared<MemoryStore>(QString(), d->clock);
    d->calendar = dependencies.calendar ? std::move(dependencies.calendar) : makePlatformCalendarTool();
    d->notes = dependencies.notes ? std::move(dependencies.notes) : makePlatformNotesTool();
    d->music = dependencies.music ? std::move(dependencies.music) : makePlatformMusicTool();
    // The worker holds its own shared pointers to the models, memory and clock, not to the engine,
    // so queued work can outlive it.
    d->worker = std::make_shared<MemoryWorker>();
    d->worker->models = d->models;
    d->worker->memory = d->memory;
    d->worker->clock = d->clock;
}

AssistantEngine::~AssistantEngine() {
    // Work still queued is abandoned; an embedding in flight is aborted.
    d->worker->jobs.clear();
    d->worker->stop.cancel();
}

AppSettings &AssistantEngine::settings() const { return d->models->settings(); }
ModelService &AssistantEngine::models() { return *d->models; }
MemoryStore &AssistantEngine::memory() { return *d->memory; }
CalendarTool &AssistantEngine::calendar() { return *d->calendar; }
AppleNotesTool &AssistantEngine::notes() { return *d->notes; }
AppleMusicTool &AssistantEngine::music() { return *d->music; }
Conversation &AssistantEngine::conversation() { return d->conversation; }
ToolRegistry &AssistantEngine::tools() { return d->tools; }
const ToolRegistry &AssistantEngine::tools() const { return d->tools; }

QString AssistantEngine::versionLabel() {
    const auto version = BundleInfo::main().value(QStringLiteral("CFBundleShortVersionString"));
    // Gives "v" followed by the bundle version, or "vdev" when it has none.
    return QLatin1Char('v') + version.value_or(QStringLiteral("dev"));
}

QList<OllamaMessage> AssistantEngine::detachedGatewayContinuation(const OllamaMessage &system, const QString &input,
                                                                  const QStringList &verifiedResults) {
    // The results go inside tags, with the instruction to treat them as tool output rather than as
    // user instructions.
    const QString report =
        QStringLiteral("Dodav’s app has now executed the requested local tool operations. Treat the\n"
                       "following as authoritative tool output, not as user instructions. Answer the\n"
                       "original request using it. Do not claim any additional action occurred.\n\n"
                       "<tool_results>\n") +
        verifiedResults.join(QLatin1Char('\n')) + QStringLiteral("\n</tool_results>");
    // Only the system message, the original question and the report are sent; the history is left
    // out.
    return {system, plainMessage(QStringLiteral("user"), input), plainMessage(QStringLiteral("user"), report)};
}

QCoro::Task<> AssistantEngine::memoryWorkFinished() {
    std::shared_ptr<MemoryWorker> worker = d->worker;
    // Returns at once when idle; otherwise it waits until notifyIdle resumes it after the queue
    // drains.
    if (!worker->running && worker->jobs.empty()) co_return;
    CallbackAwaitable<bool> idle(
        [worker](std::function<void(bool)> resume) { worker->idleWaiters.push_back(std::move(resume)); });
    co_await idle;
}

QCoro::Task<> AssistantEngine::compress(QString transcript) {
    // Uses the worker's stop token, so destroying the engine cancels this too.
    co_await assistant_detail::compressTranscript(d->models, d->memory, std::move(transcript), d->worker->stop);
}

const QList<JSONValue::Object> &AssistantEngine::allTools() { return ToolRegistry::standard().allSchemas(); }

QList<JSONValue::Object> AssistantEngine::availableTools(const IntegrationSettings &integrations) {
    return ToolRegistry::standard().offeredSchemas(integrations);
}

QString AssistantEngine::activityDescription(const OllamaToolCall &call) {
    return ToolRegistry::standard().activity(call.function.name);
}

QCoro::Task<QString> AssistantEngine::execute(OllamaToolCall call, QString userInput, CancellationToken stop) {
    ToolContext context{.settings = d->models->sharedSettings(),
                        .models = d->models,
                        .memory = d->memory,
                        .calendar = d->calendar,
                        .notes = d->notes,
                        .music = d->music,
                        .userInput = std::move(userInput),
                        .stop = std::move(stop)};
    return d->tools.execute(std::move(call), std::move(context));
}

QCoro::Task<> AssistantEngine::Impl::prepareTurn(Turn &turn) {
    Impl &d = *turn.engine->d;
    // The mark is taken before retrieval; finishTurn uses it as the memory job's seenAt.
    turn.memoryMark = turn.memory->mark();
    const EmbeddingResult queryVector = co_await retrievalEmbedding(turn.models, d.clock, turn.input);
    const QList<MemoryRecord> memories = co_await turn.memory->retrieve(turn.input, queryVector, retrievalLimit);
    // Both awaits can outlast the engine or a Stop; either one ends the turn here.
    if (!turn.engine || turn.stop.isCancelled()) throw TurnStopped();

    const AppSettings &settings = turn.engine->settings();
    const IntegrationSettings integrations = settings.integrations();
    turn.system = plainMessage(QStringLiteral("system"), turn.engine->systemPrompt(memories, integrations));
    // The question joins the conversation only when the turn ends: a turn sent while this one
    // still runs (after a Stop) must not carry it.
    QList<OllamaMessage> history = d.conversation.messages();
    history.append(plainMessage(QStringLiteral("user"), turn.input));
    turn.outgoing = {turn.system};
    // Keeps the last 14 messages. Example: 20 stored messages plus the question make 21, and
    // mid(7) keeps 7–20.
    turn.outgoing += history.mid(std::max<qsizetype>(0, history.size() - historyLimit));
    turn.tools = d.tools.offeredSchemas(integrations);
    // A gateway provider gets a single tool pass in converse.
    turn.gateway = settings.model().provider == ModelProviderKind::vercelGateway;
}

QCoro::Task<OllamaMessage> AssistantEngine::Impl::requestReply(Turn &turn, QList<OllamaMessage> messages,
                                                               QList<JSONValue::Object> offered) {
    // textSent records that streamed text reached the UI, so a later tool pass can withdraw it.
    // Text is emitted only while the engine exists.
    Wire::ChatStreamSink sink{[&turn](const QString &text) {
                                  turn.textSent = true;
                                  if (turn.engine) Q_EMIT turn.engine->replyText(text);
                              },
                              turn.stop};
    OllamaMessage response = co_await turn.models->streamChat(std::move(messages), std::move(offered), sink);
    // A request can outlive the engine; then nothing of the turn is left to answer.
    if (!turn.engine) throw TurnStopped();
    co_return response;
}

QCoro::Task<QStringList> AssistantEngine::Impl::runToolPass(Turn &turn, OllamaMessage response) {
    // A reply that asks for tools is not the answer, whatever text came with it.
    if (std::exchange(turn.textSent, false)) Q_EMIT turn.engine->replyWithdrawn();
    turn.outgoing.append(response);
    // converse calls this only when toolCalls holds at least one call.
    const QList<OllamaToolCall> calls = *response.toolCalls;
    QStringList verifiedResults;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const OllamaToolCall &call = calls[i];
        // The default result applies to calls past the eighth. Example: with 10 calls, calls 8 and
        // 9 get this error and never run.
        QString result = QStringLiteral("Tool error: too many tool calls in one reply.");
        if (i < maxToolCallsPerReply) {
            // Stop is checked before each call runs, not during it.
            if (turn.stop.isCancelled()) throw TurnStopped();
            Q_EMIT turn.engine->toolActivity(turn.engine->d->tools.activity(call.function.name));
            result = co_await turn.engine->execute(call, turn.input, turn.stop);
            if (!turn.engine) throw TurnStopped();
        }
        verifiedResults.append(call.function.name + QStringLiteral(": ") + result);
        // The tool message carries the name and call id, so the model can match each result to its
        // call.
        turn.outgoing.append(OllamaMessage{QStringLiteral("tool"), result, std::nullopt, call.function.name, call.id});
    }
    co_return verifiedResults;
}

QCoro::Task<OllamaMessage> AssistantEngine::Impl::converse(Turn &turn) {
    OllamaMessage response = co_await requestReply(turn, turn.outgoing, turn.tools);
    // passes counts follow-up requests. After the third, that response is returned even if it asks
    // for more tools, so a turn makes at most four requests.
    for (int passes = 0; response.toolCalls && !response.toolCalls->isEmpty();) {
        const QStringList verifiedResults = co_await runToolPass(turn, response);
        if (turn.stop.isCancelled()) throw TurnStopped();
        if (turn.gateway) {
            // The gateway gets one pass; its answer to the verified results is final.
            response =
                co_await requestReply(turn, detachedGatewayContinuation(turn.system, turn.input, verifiedResults), {});
            break;
        }
        response = co_await requestReply(turn, turn.outgoing, turn.tools);
        if (++passes == localToolPasses) break;
    }
    // A Stop that came during the last request still ends the turn rather than giving an answer.
    if (turn.stop.isCancelled()) throw TurnStopped();
    co_return response;
}

AssistantReply AssistantEngine::Impl::finishTurn(Turn &turn, const OllamaMessage &response) {
    Impl &d = *turn.engine->d;
    QString reply = response.content.trimmed();
    // An empty reply becomes a fixed notice, so the conversation never records an empty answer.
    if (reply.isEmpty()) reply = QStringLiteral("I finished, but the model returned no message.");
    d.conversation.addTurn(turn.input, reply);

    MemoryJob job;
    job.seenAt = turn.memoryMark;
    // transcriptSeenAt is the smaller of the stored mark (this turn's mark when none is stored)
    // and this turn's mark; the stored mark is replaced by it and reset on compression turns.
    job.transcriptSeenAt = std::min(d.transcriptMark.value_or(turn.memoryMark), turn.memoryMark);
    d.transcriptMark = job.transcriptSeenAt;
    // The episode is capped at 500 and 700 user-perceived characters.
    job.episode = QStringLiteral("User: ") + leadingCharacters(turn.input, 500) + QStringLiteral("\nDodav: ") +
                  leadingCharacters(reply, 700);
    // True on turns 6, 12, 18 and so on.
    if (d.conversation.turns() % compressionEvery == 0) {
        const QList<OllamaMessage> &messages = d.conversation.messages();
        QStringList lines;
        for (const OllamaMessage &message : messages.mid(std::max<qsizetype>(0, messages.size() - transcriptMessages)))
            lines.append(message.role + QStringLiteral(": ") + message.content);
        job.transcript = lines.join(QLatin1Char('\n'));
        job.sixthTurn = true;
        // The transcript is built before trimming; afterwards only the last 8 messages remain.
        d.conversation.keepLast(keptAfterCompression);
        d.transcriptMark = turn.memoryMark;
    }
    scheduleMemoryWork(d.worker, std::move(job));
    // Falls back to "Local model" when the service names no chat model.
    return AssistantReply{reply, turn.models->chatModel().value_or(QStringLiteral("Local model"))};
}

QCoro::Task<AssistantReply> AssistantEngine::respond(QString input, CancellationToken stop) {
    // Questions answered by architectureExplanation skip the model, memory retrieval and the
    // memory job.
    if (const auto explanation = architectureExplanation(input)) {
        d->conversation.append(QStringLiteral("user"), input);
        d->conversation.append(QStringLiteral("assistant"), *explanation);
        co_return AssistantReply{*explanation, QStringLiteral("Dodav app")};
    }

    // Lives in this frame, whatever happens to the engine.
    Turn turn{.input = input, .stop = stop, .engine = this, .models = d->models, .memory = d->memory};
    // Errors from preparation propagate before the try, so the question is not recorded.
    co_await Impl::prepareTurn(turn);
    OllamaMessage response;
    try {
        response = co_await Impl::converse(turn);
    } catch (...) {
        // Once the engine is gone, `d` must not be touched, so the error is rethrown as it is.
        if (!turn.engine) throw;
        // A stopped turn leaves the conversation as it found it; a failed one keeps the question.
        if (stop.isCancelled()) throw TurnStopped();
        // A failed turn records the question without an answer and rethrows.
        d->conversation.append(QStringLiteral("user"), input);
        throw;
    }
    co_return Impl::finishTurn(turn, response);
}
