#include "model/Settings.h"

#include "model/JSONValue.h"
#include "model/MizzError.h"
#include "platform/UserDefaults.h"

namespace {

const QString modelSettingsKey = QStringLiteral("modelSettings");
const QString integrationSettingsKey = QStringLiteral("integrationSettings");

// Gateway models that no longer exist; a stored one is replaced by the default once.
const QStringList retiredGatewayModels = {QStringLiteral("alibaba/qwen3.5-flash"),
                                          QStringLiteral("google/gemini-2.5-flash-lite")};

std::optional<JSONValue::Object> storedObject(const QString &key) {
    const auto data = UserDefaults::standard().data(key);
    if (!data) return std::nullopt;
    try {
        const JSONValue value = JSONValue::fromJson(*data);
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

void store(const QString &key, const JSONValue &value) {
    try {
        UserDefaults::standard().setData(key, value.toJson());
    } catch (const JSONError &) {
        // Nothing to store; the previous value stays.
    }
}

// Strict reading: every key present with its type, or nothing at all.
std::optional<ModelSettings> readModelSettings() {
    const auto object = storedObject(modelSettingsKey);
    if (!object) return std::nullopt;
    const auto provider = stringMember(*object, QStringLiteral("provider"));
    const auto gatewayModel = stringMember(*object, QStringLiteral("gatewayModel"));
    const auto ollamaModel = stringMember(*object, QStringLiteral("ollamaModel"));
    const auto ollamaEndpoint = stringMember(*object, QStringLiteral("ollamaEndpoint"));
    if (!provider || !gatewayModel || !ollamaModel || !ollamaEndpoint) return std::nullopt;
    const auto kind = ModelProvider::fromRawValue(*provider);
    if (!kind) return std::nullopt;
    return ModelSettings{*kind, *gatewayModel, *ollamaModel, *ollamaEndpoint};
}

} // namespace

QList<ModelProviderKind> ModelProvider::allCases() { return {ModelProviderKind::vercelGateway, ModelProviderKind::localOllama}; }

QString ModelProvider::rawValue(ModelProviderKind kind) {
    return kind == ModelProviderKind::vercelGateway ? QStringLiteral("vercelGateway") : QStringLiteral("localOllama");
}

std::optional<ModelProviderKind> ModelProvider::fromRawValue(const QString &raw) {
    for (ModelProviderKind kind : allCases())
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

QString ModelProvider::title(ModelProviderKind kind) {
    return kind == ModelProviderKind::vercelGateway ? QStringLiteral("Vercel AI Gateway") : QStringLiteral("Local Ollama");
}

ModelSettings ModelSettings::load() {
    auto settings = readModelSettings();
    if (!settings) return {};
    if (retiredGatewayModels.contains(settings->gatewayModel)) {
        settings->gatewayModel = defaultGatewayModel;
        settings->save();
    }
    return *settings;
}

void ModelSettings::save() const {
    store(modelSettingsKey, JSONValue::Object{{QStringLiteral("provider"), ModelProvider::rawValue(provider)},
                                              {QStringLiteral("gatewayModel"), gatewayModel},
                                              {QStringLiteral("ollamaModel"), ollamaModel},
                                              {QStringLiteral("ollamaEndpoint"), ollamaEndpoint}});
}

IntegrationSettings IntegrationSettings::load() {
    const auto object = storedObject(integrationSettingsKey);
    if (!object) return {};
    const auto notes = boolMember(*object, QStringLiteral("appleNotesEnabled"));
    const auto calendar = boolMember(*object, QStringLiteral("calendarEnabled"));
    const auto music = boolMember(*object, QStringLiteral("appleMusicEnabled"));
    if (!notes || !calendar || !music) return {};
    return IntegrationSettings{*notes, *calendar, *music};
}

void IntegrationSettings::save() const {
    store(integrationSettingsKey, JSONValue::Object{{QStringLiteral("appleNotesEnabled"), appleNotesEnabled},
                                                    {QStringLiteral("calendarEnabled"), calendarEnabled},
                                                    {QStringLiteral("appleMusicEnabled"), appleMusicEnabled}});
}
