#pragma once

// Shared between the engine's source files; not part of its public interface.

#include "assistant/AssistantEngine.h"
#include "assistant/tools/ToolRegistry.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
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

struct AssistantEngine::Impl {
    std::shared_ptr<ModelService> models;
    std::shared_ptr<MemoryStore> memory;
    std::shared_ptr<CalendarTool> calendar;
    std::shared_ptr<AppleNotesTool> notes;
    std::shared_ptr<AppleMusicTool> music;
    Clock *clock = nullptr;
    std::shared_ptr<MemoryWorker> worker;
    Conversation conversation;
    ToolRegistry tools{ToolRegistry::standardTools()};
};

namespace assistant_detail {
// The compression of one transcript; `stop` ends it early between steps.
QCoro::Task<> compressTranscript(std::shared_ptr<ModelService> models, std::shared_ptr<MemoryStore> memory,
                                 QString transcript, CancellationToken stop);
} // namespace assistant_detail
