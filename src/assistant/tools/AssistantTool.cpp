/*
 * Shared helpers with which a tool builds its function schema and reads its call arguments.
 * functionSchema uses the tool's name(), and the parameter helpers supply the property schemas
 * placed inside it.
 */
#include "assistant/tools/AssistantTool.h"

// The "required" array is inserted only when given. Otherwise every property is optional.
JSONValue::Object AssistantTool::functionSchema(const QString &description, JSONValue::Object properties,
                                                std::optional<JSONValue::Array> required) const {
    JSONValue::Object parameters{{QStringLiteral("type"), u"object"},
                                 {QStringLiteral("properties"), std::move(properties)}};
    if (required) parameters.insert(QStringLiteral("required"), std::move(*required));
    const JSONValue::Object function{{QStringLiteral("name"), name()},
                                     {QStringLiteral("description"), description},
                                     {QStringLiteral("parameters"), std::move(parameters)}};
    return {{QStringLiteral("type"), u"function"}, {QStringLiteral("function"), function}};
}

// Sets "type" to "string" on the given fragment. An empty fragment yields {"type":"string"}.
JSONValue AssistantTool::stringParameter(JSONValue::Object extra) {
    extra.insert(QStringLiteral("type"), u"string");
    return extra;
}

JSONValue AssistantTool::describedString(const char16_t *description) {
    return stringParameter({{QStringLiteral("description"), description}});
}

// Returns nullopt when the key is missing or its value is not a JSON string.
std::optional<QString> AssistantTool::textArgument(const OllamaToolCall &call, const QString &key) {
    const auto it = call.function.arguments.constFind(key);
    if (it == call.function.arguments.constEnd() || !it->isString()) return std::nullopt;
    return it->asString();
}
