#pragma once

#include "assistant/Conversation.h"
#include "memory/MemoryRecord.h"
#include "model/JSONValue.h"
#include "model/MizzError.h"
#include "model/OllamaMessage.h"
#include "model/PetAppearance.h"
#include "model/Settings.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class ModelService;
class MemoryStore;
class CalendarTool;
class AppleNotesTool;
class AppleMusicTool;
class Clock;
class ToolRegistry;

struct AssistantReply {
    QString text;
    QString modelLabel;
};

// A turn ended by its caller: nothing of it was kept.
class TurnStopped : public MizzError {
public:
    TurnStopped() : MizzError(QStringLiteral("Stopped.")) {}
};

// Turns one line of user text into one reply: memory retrieval, system prompt, model
// requests with tools, tool execution, and the memory work after the turn.
class AssistantEngine : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        // The settings in effect are the model service's. Null: a new ModelService.
        std::shared_ptr<ModelService> models;
        std::shared_ptr<MemoryStore> memory;    // null: a store at the default location
        std::shared_ptr<CalendarTool> calendar; // null: the platform's calendar tool
        std::shared_ptr<AppleNotesTool> notes;  // null: the platform's notes tool
        std::shared_ptr<AppleMusicTool> music;  // null: the platform's music tool
        Clock *clock = nullptr;                 // null: Clock::system()
    };

    AssistantEngine();
    explicit AssistantEngine(Dependencies dependencies);
    ~AssistantEngine() override;

    // Throws the model service's error (a MizzError) when a model request fails. The reply's
    // text is reported through `replyText` while it arrives. Cancelling `stop` ends the request
    // at once and throws TurnStopped; the conversation and the memory then keep nothing of the turn.
    QCoro::Task<AssistantReply> respond(QString input, CancellationToken stop = {});

    // "v" + the bundle's short version, or "vdev".
    static QString versionLabel();

    AppSettings &settings() const;
    ModelService &models();
    MemoryStore &memory();
    CalendarTool &calendar();
    AppleNotesTool &notes();
    AppleMusicTool &music();

    // The history sent with each turn; the chat's "Forget Everything" clears it.
    Conversation &conversation();
    // The tools offered to the model, the standard ones to begin with. Tools added or removed
    // while the app runs take effect from the next turn; a call already running finishes.
    ToolRegistry &tools();
    const ToolRegistry &tools() const;

    // --- Turn pieces ---

    // The three messages sent to the gateway after its one tool pass: the system message, the
    // user's text and the verified tool output; nothing of the tool-call exchange itself.
    static QList<OllamaMessage> detachedGatewayContinuation(const OllamaMessage &system, const QString &input,
                                                            const QStringList &verifiedResults);

    // Completes once the memory work of every turn answered so far has finished.
    QCoro::Task<> memoryWorkFinished();

    // --- The standard catalog (ToolRegistry::standard()), whatever was added to an engine ---

    // The seven tool schemas, in catalog order.
    static const QList<JSONValue::Object> &allTools();
    // The schemas offered in a turn with these switches.
    static QList<JSONValue::Object> availableTools(const IntegrationSettings &integrations);
    // The phrase shown in the chat while the call runs.
    static QString activityDescription(const OllamaToolCall &call);

    // Runs one call with this engine's tools. Never throws: refusals and failures come back as
    // "Tool error: …".
    QCoro::Task<QString> execute(OllamaToolCall call, QString userInput, CancellationToken stop = {});

    // --- System prompt and intents ---

    // Reads the pet's look from the settings and the clock's current time and zone.
    QString systemPrompt(const QList<MemoryRecord> &memories, const IntegrationSettings &integrations) const;
    static QString currentLocalTimeContext(const QDateTime &now, const QTimeZone &timeZone);
    // The fixed explanation when the text asks how the cat works or about privacy.
    static std::optional<QString> architectureExplanation(const QString &input);
    static bool isExplicitCalendarWriteRequest(const QString &input);

    // --- Compression ---

    // Turns a transcript into a summary and durable memories. Never throws; silent on failure.
    QCoro::Task<> compress(QString transcript);

Q_SIGNALS:
    // The phrase for the chat while a tool call runs.
    void toolActivity(const QString &text);
    // A piece of the reply's text, as the model sends it.
    void replyText(const QString &text);
    // The text sent since the last request was not the answer: that reply asked for tools.
    void replyWithdrawn();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
