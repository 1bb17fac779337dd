/*
 * Converts conversation messages and their tool calls to and from JSONValue trees. Writing
 * includes only the optional fields that are set. Reading is strict for required keys and throws
 * JSONError naming the offending key, while optional keys that are missing or null read as absent.
 * A single bad tool call makes the whole message fail to read.
 */
#include "model/OllamaMessage.h"

#include "model/MizzError.h"

namespace {

// what is already a phrase such as "a message", so the error reads "Expected an object for a
// message."
const JSONValue::Object &requireObject(const JSONValue &value, const QString &what) {
    if (!value.isObject()) throw JSONError(QStringLiteral("Expected an object for %1.").arg(what));
    return value.asObject();
}

[[noreturn]] void missing(const QString &key) { throw JSONError(QStringLiteral("The key “%1” is missing.").arg(key)); }

[[noreturn]] void wrongType(const QString &key, const QString &expected) {
    throw JSONError(QStringLiteral("The value of “%1” is not %2.").arg(key, expected));
}

// An empty string is still a string and is accepted; only a missing key or a non-string value
// throws.
QString requiredString(const JSONValue::Object &object, const QString &key) {
    const auto it = object.constFind(key);
    if (it == object.cend()) missing(key);
    if (!it->isString()) wrongType(key, QStringLiteral("a string"));
    return it->asString();
}

// A missing or null optional key reads as absent.
std::optional<QString> optionalString(const JSONValue::Object &object, const QString &key) {
    const auto it = object.constFind(key);
    if (it == object.cend() || it->isNull()) return std::nullopt;
    if (!it->isString()) wrongType(key, QStringLiteral("a string"));
    return it->asString();
}

} // namespace

JSONValue OllamaToolCall::Function::toJSONValue() const {
    return JSONValue::Object{{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}};
}

// "arguments" must be an object; null or an array throws here rather than reading as empty.
OllamaToolCall::Function OllamaToolCall::Function::fromJSONValue(const JSONValue &value) {
    const auto &object = requireObject(value, QStringLiteral("“function”"));
    Function function;
    function.name = requiredString(object, QStringLiteral("name"));
    const auto it = object.constFind(QStringLiteral("arguments"));
    if (it == object.cend()) missing(QStringLiteral("arguments"));
    if (!it->isObject()) wrongType(QStringLiteral("arguments"), QStringLiteral("an object"));
    function.arguments = it->asObject();
    return function;
}

JSONValue OllamaToolCall::toJSONValue() const {
    JSONValue::Object object{{QStringLiteral("function"), function.toJSONValue()}};
    // Each optional key is written only when set, so fromJSONValue of the result reproduces the
    // same optionals.
    if (id) object.insert(QStringLiteral("id"), *id);
    if (gatewayExtraContent) object.insert(QStringLiteral("gatewayExtraContent"), *gatewayExtraContent);
    if (gatewayRawArguments) object.insert(QStringLiteral("gatewayRawArguments"), *gatewayRawArguments);
    return object;
}

OllamaToolCall OllamaToolCall::fromJSONValue(const JSONValue &value) {
    const auto &object = requireObject(value, QStringLiteral("a tool call"));
    OllamaToolCall call;
    call.id = optionalString(object, QStringLiteral("id"));
    const auto function = object.constFind(QStringLiteral("function"));
    if (function == object.cend()) missing(QStringLiteral("function"));
    call.function = Function::fromJSONValue(*function);
    const auto extra = object.constFind(QStringLiteral("gatewayExtraContent"));
    // The extra content may be any JSON value except null; a stored null reads back as absent.
    if (extra != object.cend() && !extra->isNull()) call.gatewayExtraContent = *extra;
    call.gatewayRawArguments = optionalString(object, QStringLiteral("gatewayRawArguments"));
    return call;
}

JSONValue OllamaMessage::toJSONValue() const {
    JSONValue::Object object{{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
    // An empty list is still written as [] so that it reads back as an empty list rather than as
    // absent.
    if (toolCalls) {
        JSONValue::Array calls;
        for (const auto &call : *toolCalls) calls.append(call.toJSONValue());
        object.insert(QStringLiteral("tool_calls"), calls);
    }
    if (toolName) object.insert(QStringLiteral("tool_name"), *toolName);
    if (toolCallID) object.insert(QStringLiteral("tool_call_id"), *toolCallID);
    return object;
}

OllamaMessage OllamaMessage::fromJSONValue(const JSONValue &value) {
    const auto &object = requireObject(value, QStringLiteral("a message"));
    OllamaMessage message;
    message.role = requiredString(object, QStringLiteral("role"));
    message.content = requiredString(object, QStringLiteral("content"));
    const auto calls = object.constFind(QStringLiteral("tool_calls"));
    // Missing or null tool_calls leaves toolCalls empty (nullopt); [] gives a present but empty
    // list.
    if (calls != object.cend() && !calls->isNull()) {
        if (!calls->isArray()) wrongType(QStringLiteral("tool_calls"), QStringLiteral("a list"));
        QList<OllamaToolCall> list;
        for (const auto &call : calls->asArray()) list.append(OllamaToolCall::fromJSONValue(call));
        message.toolCalls = std::move(list);
    }
    message.toolName = optionalString(object, QStringLiteral("tool_name"));
    message.toolCallID = optionalString(object, QStringLiteral("tool_call_id"));
    return message;
}
