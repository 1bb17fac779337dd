/*
 * Turns the model choice and the integration switches into compact JSON records and back. Encoding
 * builds one JSONValue object per struct. Decoding parses through decodedObject, then reads each
 * key with stringMember or boolMember. Any missing or wrongly typed member keeps the struct's
 * default, so decode returns nullopt only when the bytes do not parse or the top level is not an
 * object. The provider enum also maps to its stored raw string and a translated title.
 */
#include "model/Settings.h"

#include "model/JSONValue.h"

#include <QCoreApplication>

namespace {

// Parse errors (JSONError) and a non-object top level, such as an array or a number, both come
// back as nullopt, so each decode has a single failure check.
std::optional<JSONValue::Object> decodedObject(const QByteArray &json) {
    try {
        const JSONValue value = JSONValue::fromJson(json);
        if (!value.isObject()) return std::nullopt;
        return value.asObject();
    } catch (const JSONError &) {
        return std::nullopt;
    }
}

// An absent key and a value of another type both give nullopt, so callers can fall back with
// value_or. For example, {"gatewayModel":5} leaves gatewayModel at its default.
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

// The order here is the order fromRawValue tries the kinds in; each kind is listed once.
QList<ModelProviderKind> ModelProvider::allCases() {
    return {ModelProviderKind::vercelGateway, ModelProviderKind::localOllama};
}

// These strings are what encode stores, so renaming one makes existing records decode to the
// default provider. Any kind other than vercelGateway maps to the second string.
QString ModelProvider::rawValue(ModelProviderKind kind) {
    return kind == ModelProviderKind::vercelGateway ? QStringLiteral("vercelGateway") : QStringLiteral("localOllama");
}

// Linear search over allCases. An unknown or differently cased string gives nullopt.
std::optional<ModelProviderKind> ModelProvider::fromRawValue(const QString &raw) {
    for (ModelProviderKind kind : allCases())
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

QString ModelProvider::title(ModelProviderKind kind) {
    // Shown in Settings: the products' names stay, "Local" is translated.
    return kind == ModelProviderKind::vercelGateway ? QCoreApplication::translate("ModelProvider", "Vercel AI Gateway")
                                                    : QCoreApplication::translate("ModelProvider", "Local Ollama");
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
    // Field by field: one unreadable value must not cost the user the others.
    ModelSettings result;
    // Two fallbacks keep the default vercelGateway: a non-string value, and a string fromRawValue
    // rejects. For example, "LocalOllama" in the wrong case falls back this way.
    if (const auto raw = stringMember(*object, QStringLiteral("provider")))
        result.provider = ModelProvider::fromRawValue(*raw).value_or(result.provider);
    result.gatewayModel = stringMember(*object, QStringLiteral("gatewayModel")).value_or(result.gatewayModel);
    result.ollamaModel = stringMember(*object, QStringLiteral("ollamaModel")).value_or(result.ollamaModel);
    result.ollamaEndpoint = stringMember(*object, QStringLiteral("ollamaEndpoint")).value_or(result.ollamaEndpoint);
    return result;
}

// Exact, case-sensitive match against a list built once on the first call.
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

// Reads the same way as ModelSettings::decode. For example, {"calendarEnabled":"yes"} keeps
// calendarEnabled false while the other switches are still read.
std::optional<IntegrationSettings> IntegrationSettings::decode(const QByteArray &json) {
    const auto object = decodedObject(json);
    if (!object) return std::nullopt;
    IntegrationSettings result;
    result.appleNotesEnabled = boolMember(*object, QStringLiteral("appleNotesEnabled")).value_or(result.appleNotesEnabled);
    result.calendarEnabled = boolMember(*object, QStringLiteral("calendarEnabled")).value_or(result.calendarEnabled);
    result.appleMusicEnabled = boolMember(*object, QStringLiteral("appleMusicEnabled")).value_or(result.appleMusicEnabled);
    return result;
}
