#include "model/Settings.h"

#include "model/JSONValue.h"

namespace {

std::optional<JSONValue::Object> decodedObject(const QByteArray &json) {
    try {
        const JSONValue value = JSONValue::fromJson(json);
        if (!value.isObject()) return std::nullopt;
        return value.asObject();
    } catch (const JSONError &) {
        return std::nullopt;
    }
}

std::optional<QString> stringMember(const JSONValue::Object &object, const QString &key) {
    const auto it = object.constFind(key);
    if (it == object.cend() || !it->isString()) return std::nullopt;
    return it->asString();
}

std::optional<bool> boolMember(const JSONValue::Object &object, const QString &key) {
    const auto it = object.constFind(key);
    if (it == object.cend() || !it->isBool()) return std::nullopt;
    return it->asBool();
}

} // namespace

QList<ModelProviderKind> ModelProvider::allCases() {
    return {ModelProviderKind::vercelGateway, ModelProviderKind::localOllama};
}

QString ModelProvider::rawValue(ModelProviderKind kind) {
    return kind == ModelProviderKind::vercelGateway ? QStringLiteral("vercelGateway") : QStringLiteral("localOllama");
}

std::optional<ModelProviderKind> ModelProvider::fromRawValue(const QString &raw) {
    for (ModelProviderKind kind : allCases())
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

QString ModelProvider::title(ModelProviderKind kind) {
    return kind == ModelProviderKind::vercelGateway ? QStringLiteral("Vercel AI Gateway")
                                                    : QStringLiteral("Local Ollama");
}

QByteArray ModelSettings::encode() const {
    return JSONValue(JSONValue::Object{{QStringLiteral("provider"), ModelProvider::rawValue(provider)},
                                       {QStringLiteral("gatewayModel"), gatewayModel},
                                       {QStringLiteral("ollamaModel"), ollamaModel},
                                       {QStringLiteral("ollamaEndpoint"), ollamaEndpoint}})
        .toJson();
}

std::optional<ModelSettings> ModelSettings::decode(const QByteArray &json) {
    const auto object = decodedObject(json);
    if (!object) return std::nullopt;
    const auto provider = stringMember(*object, QStringLiteral("provider"));
    const auto gateway = stringMember(*object, QStringLiteral("gatewayModel"));
    const auto ollama = stringMember(*object, QStringLiteral("ollamaModel"));
    const auto endpoint = stringMember(*object, QStringLiteral("ollamaEndpoint"));
    if (!provider || !gateway || !ollama || !endpoint) return std::nullopt;
    const auto kind = ModelProvider::fromRawValue(*provider);
    if (!kind) return std::nullopt;
    return ModelSettings{*kind, *gateway, *ollama, *endpoint};
}

bool ModelSettings::isRetiredGatewayModel(const QString &model) {
    static const QStringList retired = {QStringLiteral("alibaba/qwen3.5-flash"),
                                        QStringLiteral("google/gemini-2.5-flash-lite")};
    return retired.contains(model);
}

QByteArray IntegrationSettings::encode() const {
    return JSONValue(JSONValue::Object{{QStringLiteral("appleNotesEnabled"), appleNotesEnabled},
                                       {QStringLiteral("calendarEnabled"), calendarEnabled},
                                       {QStringLiteral("appleMusicEnabled"), appleMusicEnabled}})
        .toJson();
}

std::optional<IntegrationSettings> IntegrationSettings::decode(const QByteArray &json) {
    const auto object = decodedObject(json);
    if (!object) return std::nullopt;
    const auto notes = boolMember(*object, QStringLiteral("appleNotesEnabled"));
    const auto calendar = boolMember(*object, QStringLiteral("calendarEnabled"));
    const auto music = boolMember(*object, QStringLiteral("appleMusicEnabled"));
    if (!notes || !calendar || !music) return std::nullopt;
    return IntegrationSettings{*notes, *calendar, *music};
}
