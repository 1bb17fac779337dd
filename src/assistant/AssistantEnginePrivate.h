#pragma once

// Shared between the engine's source files; not part of its public interface.

#include "assistant/AssistantEngine.h"
#include "assistant/tools/ToolRegistry.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QPointer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class ModelService;
class MemoryStore;

// What a turn leaves for the background: the episode, the transcript of a sixth turn.
struct MemoryJob {
    QString episode;
    std::optional<QString> transcript;
    bool sixthTurn = false;
    // The store's mark when the turn (and the transcript's oldest turn) began: what the user
    // forgot since is not written back.
    quint64 seenAt = 0;
    quint64 transcriptSeenAt = 0;
};

// Runs the memory work of finished turns one after another. It holds its own references to
// the model service and the store, so it outlives the engine safely; when the engine goes it
// is stopped and abandons what is left.
struct MemoryWorker {
    std::shared_ptr<ModelService> models;
    std::shared_ptr<MemoryStore> memory;
    Clock *clock = nullptr; // read only while not stopped, i.e. while the engine (and its clock) lives
    std::deque<MemoryJob> jobs;
    bool running = false;
    CancellationToken stop;
    std::vector<std::function<void(bool)>> idleWaiters;
};

// What one turn carries from step to step. It holds its own references to the model service
// and the store; `engine` tells whether the engine is still there after each wait.
struct Turn {
    QString input;
    CancellationToken stop;
    QPointer<AssistantEngine> engine;
    std::shared_ptr<ModelService> models;
    std::shared_ptr<MemoryStore> memory;
    OllamaMessage system;
    QList<OllamaMessage> outgoing; // the next request: system, history, question, tool traffic
    QList<JSONValue::Object> tools;
    bool gateway = false;
    bool textSent = false; // reply text went out since the last request
    quint64 memoryMark = 0; // the store's mark() when the turn began
};

struct AssistantEngine::Impl {
    // The steps of a turn. They reach the engine only through `turn.engine`, and throw
    // TurnStopped when it went or the turn was stopped.

    // Retrieval, the system prompt, and the first request's messages and tools.
    static QCoro::Task<> prepareTurn(Turn &turn);
    // One streamed request; its text goes out as the engine's replyText.
    static QCoro::Task<OllamaMessage> requestReply(Turn &turn, QList<OllamaMessage> messages,
                                                   QList<JSONValue::Object> offered);
    // Runs the calls of a reply that asks for tools and adds them and their results to the next
    // request. Returns the verified results, for the gateway's continuation.
    static QCoro::Task<QStringList> runToolPass(Turn &turn, OllamaMessage response);
    // Requests and tool passes until a reply asks for no tools or the passes run out.
    static QCoro::Task<OllamaMessage> converse(Turn &turn);
    // Keeps the answered turn in the conversation and queues its memory work.
    static AssistantReply finishTurn(Turn &turn, const OllamaMessage &response);

    std::shared_ptr<ModelService> models;
    std::shared_ptr<MemoryStore> memory;
    std::shared_ptr<CalendarTool> calendar;
    std::shared_ptr<AppleNotesTool> notes;
    std::shared_ptr<AppleMusicTool> music;
    Clock *clock = nullptr;
    std::shared_ptr<MemoryWorker> worker;
    Conversation conversation;
    std::optional<quint64> transcriptMark; // the mark when the oldest turn not yet compressed began
    ToolRegistry tools{ToolRegistry::standardTools()};
};

namespace assistant_detail {
// The compression of one transcript; `stop` ends it early between steps.
QCoro::Task<> compressTranscript(std::shared_ptr<ModelService> models, std::shared_ptr<MemoryStore> memory,
                                 QString transcript, CancellationToken stop,
                                 std::optional<quint64> seenAt = std::nullopt);
} // namespace assistant_detail
