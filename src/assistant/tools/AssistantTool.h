#pragma once

#include "model/JSONValue.h"
#include "model/OllamaMessage.h"
#include "model/Settings.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class AppSettings;
class ModelService;
class MemoryStore;
class CalendarTool;
class AppleNotesTool;
class AppleMusicTool;

// What a tool may use while it runs. Shared pointers, so that a call suspended in an
// integration keeps its services alive whatever happens to the engine.
struct ToolContext {
    std::shared_ptr<AppSettings> settings;
    std::shared_ptr<ModelService> models;
    std::shared_ptr<MemoryStore> memory;
    std::shared_ptr<CalendarTool> calendar;
    std::shared_ptr<AppleNotesTool> notes;
    std::shared_ptr<AppleMusicTool> music;
    QString userInput; // the user's text of the turn that made the call
    CancellationToken stop; // the turn's Stop: a call that can be abandoned listens to it
};

// One tool the model may call: its schema, the switch that offers it, the texts around it
// and its work. Tools hold no state of their own; the registry shares them with running calls.
class AssistantTool {
public:
    virtual ~AssistantTool() = default;

    virtual QString name() const = 0;
    // The function schema offered to the model.
    virtual JSONValue::Object schema() const = 0;
    // The phrase the chat shows while the call runs.
    virtual QString activity() const = 0;
    // Whether the user's integration switches offer the tool; a tool without a switch always is.
    virtual bool isEnabled(const IntegrationSettings &) const { return true; }
    // The system prompt's lines about when to use the tool; none by default.
    virtual QStringList promptLines() const { return {}; }
    // The answer to a call that comes while the tool's switch is off.
    virtual QString disabledRefusal() const { return {}; }
    // Runs a call the switches allow. Bad arguments come back as "Tool error: …"; an
    // integration's failure is thrown, and the registry puts it into words.
    virtual QCoro::Task<QString> execute(OllamaToolCall call, ToolContext context) const = 0;

protected:
    // {"type":"function","function":{"name","description","parameters"}}; `required` null:
    // the parameters have no "required" list.
    JSONValue::Object functionSchema(const QString &description, JSONValue::Object properties,
                                     std::optional<JSONValue::Array> required) const;
    JSONValue::Object functionSchema(const char16_t *description, JSONValue::Object properties,
                                     std::optional<JSONValue::Array> required) const {
        return functionSchema(QString::fromUtf16(description), std::move(properties), std::move(required));
    }
    // A string parameter; `extra` holds its other keys ("description", "enum").
    static JSONValue stringParameter(JSONValue::Object extra = {});
    static JSONValue describedString(const char16_t *description);
    // The argument `key` of the call when it is a string.
    static std::optional<QString> textArgument(const OllamaToolCall &call, const QString &key);
};
