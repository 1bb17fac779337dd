#pragma once

#include "model/OllamaMessage.h"
#include "model/PetAppearance.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ModelService;
class MemoryStore;
class CalendarTool;
class AppleNotesTool;
class AppleMusicTool;
class Clock;

struct AssistantReply {
    QString text;
    QString modelLabel;
};

// Turns one line of user text into one reply: memory retrieval, system prompt, model
// requests with tools, tool execution, and the memory work after the turn.
class AssistantEngine {
public:
    struct Dependencies {
        std::shared_ptr<ModelService> models;   // null: a new ModelService
        std::shared_ptr<MemoryStore> memory;    // null: a store at the default location
        std::shared_ptr<CalendarTool> calendar; // null: the platform's calendar tool
        std::shared_ptr<AppleNotesTool> notes;  // null: the platform's notes tool
        std::shared_ptr<AppleMusicTool> music;  // null: the platform's music tool
        Clock *clock = nullptr;                 // null: Clock::system()
    };

    AssistantEngine();
    explicit AssistantEngine(Dependencies dependencies);
    ~AssistantEngine();

    // Throws the model service's error (a MizzError) when a model request fails.
    QCoro::Task<AssistantReply> respond(QString input);

    // "v" + the bundle's short version, or "vdev".
    static QString versionLabel();

    ModelService &models();
    MemoryStore &memory();
    CalendarTool &calendar();
    AppleNotesTool &notes();
    AppleMusicTool &music();

    // Conversation history (user messages and final replies only); the chat's
    // "Forget Everything" clears it and resets `turns`.
    QList<OllamaMessage> session;
    int turns = 0;
    PetAppearance appearance;

    std::function<void(const PetAppearance &)> onAppearanceChange;
    std::function<void(const QString &)> onToolActivity;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
