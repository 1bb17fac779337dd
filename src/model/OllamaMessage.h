#pragma once

#include "model/JSONValue.h"

#include <QList>
#include <QString>
#include <optional>

// One tool invocation requested by the model inside an assistant message.
struct OllamaToolCall {
    struct Function {
        QString name;
        JSONValue::Object arguments;

        JSONValue toJSONValue() const;
        // Throws JSONError when "name" or "arguments" is missing or of the wrong type.
        static Function fromJSONValue(const JSONValue &value);
    };

    std::optional<QString> id;
    Function function;
    std::optional<JSONValue> gatewayExtraContent; // the gateway's "extra_content", sent back unchanged
    std::optional<QString> gatewayRawArguments;   // the gateway's arguments text, sent back verbatim

    // The record's own JSON form (keys "id", "function", "gatewayExtraContent",
    // "gatewayRawArguments"; absent optionals left out).
    JSONValue toJSONValue() const;
    static OllamaToolCall fromJSONValue(const JSONValue &value);
};

// One message of a conversation: system prompt, user text, assistant reply or tool result.
struct OllamaMessage {
    QString role;
    QString content;
    std::optional<QList<OllamaToolCall>> toolCalls; // absent and empty are different
    std::optional<QString> toolName;
    std::optional<QString> toolCallID;

    // Keys "role", "content", "tool_calls", "tool_name", "tool_call_id"; absent optionals left out.
    JSONValue toJSONValue() const;
    // Throws JSONError when "role" or "content" is missing or a value has the wrong type.
    static OllamaMessage fromJSONValue(const JSONValue &value);
};
