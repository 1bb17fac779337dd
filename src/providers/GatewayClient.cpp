#include "providers/GatewayClient.h"

#include "config/GatewayCredentials.h"

#include "platform/BundleInfo.h"
#include "platform/HttpClient.h"
#include "providers/Wire.h"

#include <QHostAddress>
#include <QUuid>
#include <cmath>
#include <limits>

namespace {

const QString missingMessage = QStringLiteral("Missing response message.");

// A list whose elements are all objects, like the replies' "choices" and "tool_calls".
bool isListOfObjects(const JSONValue &value) {
    if (!value.isArray()) return false;
    for (const JSONValue &element : value.asArray())
        if (!element.isObject()) return false;
    return true;
}

std::optional<OllamaToolCall> decodeToolCall(const JSONValue::Object &object) {
    const JSONValue function = object.value(QStringLiteral("function"));
    if (!function.isObject()) return std::nullopt;
    const JSONValue name = function.asObject().value(QStringLiteral("name"));
    if (!name.isString()) return std::nullopt;

    OllamaToolCall call;
    call.function.name = name.asString();
    const JSONValue id = object.value(QStringLiteral("id"));
    if (id.isString()) call.id = id.asString();

    const JSONValue arguments = function.asObject().value(QStringLiteral("arguments"));
    if (arguments.isString()) {
        const QByteArray text = arguments.asString().toUtf8();
        if (text.size() > Wire::maxArgumentBytes) throw GatewayError::invalidResponse(Wire::argumentsRefusal());
        call.gatewayRawArguments = arguments.asString();
        try {
            const JSONValue parsed = JSONValue::fromJson(text);
            if (parsed.isObject()) call.function.arguments = parsed.asObject();
        } catch (const JSONError &) {
            // Not JSON: no arguments, but the text still goes back as it came.
        }
    }

    const auto extra = object.constFind(QStringLiteral("extra_content"));
    if (extra != object.cend() && (extra->isObject() || extra->isArray())) {
        // Detached from the whole reply; written back exactly as the gateway sent it.
        if (const auto text = extra->sourceText())
            call.gatewayExtraContent = JSONValue::fromJsonKeepingText(*text);
        else
            call.gatewayExtraContent = *extra;
    }
    return call;
}

JSONValue encodeToolCall(const OllamaToolCall &call) {
    QString argumentText;
    if (call.gatewayRawArguments) {
        argumentText = *call.gatewayRawArguments;
    } else {
        try {
            argumentText = QString::fromUtf8(JSONValue(call.function.arguments).toJson());
        } catch (const JSONError &) {
            argumentText = QStringLiteral("{}");
        }
    }
    JSONValue::Object object{
        {QStringLiteral("id"), call.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())},
        {QStringLiteral("type"), QStringLiteral("function")},
        {QStringLiteral("function"),
         JSONValue::Object{{QStringLiteral("name"), call.function.name}, {QStringLiteral("arguments"), argumentText}}},
    };
    if (call.gatewayExtraContent) object.insert(QStringLiteral("extra_content"), *call.gatewayExtraContent);
    return object;
}

std::optional<Embedding> firstEmbedding(const QByteArray &body) {
    if (Wire::decodingRefusal(body)) return std::nullopt;
    const JSONValue json = JSONValue::fromJson(body);
    if (!json.isObject()) return std::nullopt;
    const JSONValue data = json.asObject().value(QStringLiteral("data"));
    if (!isListOfObjects(data) || data.asArray().isEmpty()) return std::nullopt;
    return Wire::embeddingFrom(data.asArray().first().asObject().value(QStringLiteral("embedding")));
}

} // namespace

std::optional<QString> gatewayErrorDetail(const QByteArray &body) {
    try {
        if (const auto refusal = Wire::decodingRefusal(body)) throw JSONError(*refusal);
        const JSONValue json = JSONValue::fromJson(body);
        const JSONValue error = json.isObject() ? json.asObject().value(QStringLiteral("error")) : JSONValue();
        const JSONValue message = error.isObject() ? error.asObject().value(QStringLiteral("message")) : JSONValue();
        if (message.isString()) return message.asString();
    } catch (const JSONError &) {
    }
    return std::nullopt;
}

GatewayError GatewayError::invalidResponse(const QString &detail) {
    return GatewayError(Kind::invalidResponse, QStringLiteral("Gateway error: ") + detail, detail);
}

GatewayError GatewayError::missingBundledKey() {
    return GatewayError(Kind::missingBundledKey, QStringLiteral("This build has no Vercel AI Gateway key."));
}

GatewayError GatewayError::unsafeBaseURL() {
    return GatewayError(Kind::unsafeBaseURL, QStringLiteral("The Vercel AI Gateway address must start with https:// "
                                                            "(plain http is allowed only to this computer)."));
}

GatewayClient::GatewayClient(std::shared_ptr<HttpClient> http, BundleInfo *bundle,
                             std::shared_ptr<GatewayCredentials> credentials)
    : m_http(http ? std::move(http) : QtHttpClient::shared()),
      m_credentials(credentials ? std::move(credentials)
                                : std::make_shared<GatewayCredentials>(nullptr, nullptr, bundle)),
      m_timeout(Wire::postTimeout) {}

bool GatewayClient::isSafeBaseURL(const QUrl &url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

JSONValue GatewayClient::encodeMessage(const OllamaMessage &message) {
    const bool hasCalls = message.toolCalls && !message.toolCalls->isEmpty();
    JSONValue::Object object{{QStringLiteral("role"), message.role}};
    if (message.role == QLatin1String("assistant") && hasCalls && message.content.isEmpty())
        object.insert(QStringLiteral("content"), JSONValue::null());
    else
        object.insert(QStringLiteral("content"), message.content);
    if (message.toolCallID) object.insert(QStringLiteral("tool_call_id"), *message.toolCallID);
    if (hasCalls) {
        JSONValue::Array calls;
        for (const OllamaToolCall &call : *message.toolCalls) calls.append(encodeToolCall(call));
        object.insert(QStringLiteral("tool_calls"), calls);
    }
    return object;
}

OllamaMessage GatewayClient::decodeChatResponse(const QByteArray &body) {
    if (const auto refusal = Wire::decodingRefusal(body)) throw GatewayError::invalidResponse(*refusal);
    const JSONValue json = JSONValue::fromJsonKeepingText(body);
    if (!json.isObject()) throw GatewayError::invalidResponse(missingMessage);
    const JSONValue choices = json.asObject().value(QStringLiteral("choices"));
    if (!isListOfObjects(choices) || choices.asArray().isEmpty()) throw GatewayError::invalidResponse(missingMessage);
    const JSONValue message = choices.asArray().first().asObject().value(QStringLiteral("message"));
    if (!message.isObject()) throw GatewayError::invalidResponse(missingMessage);
    const JSONValue::Object &fields = message.asObject();

    OllamaMessage reply;
    reply.role = QStringLiteral("assistant");
    const JSONValue content = fields.value(QStringLiteral("content"));
    const JSONValue calls = fields.value(QStringLiteral("tool_calls"));
    if (const auto refusal = Wire::messageRefusal(content, calls)) throw GatewayError::invalidResponse(*refusal);
    if (content.isString()) reply.content = content.asString();

    if (isListOfObjects(calls)) {
        QList<OllamaToolCall> list;
        for (const JSONValue &call : calls.asArray())
            if (auto decoded = decodeToolCall(call.asObject())) list.append(std::move(*decoded));
        reply.toolCalls = std::move(list);
    }
    return reply;
}

QCoro::Task<QByteArray> GatewayClient::post(QString path, JSONValue::Object body, CancellationToken cancel) {
    // The user's key may still be on its way from the keyring.
    auto credentials = m_credentials;
    auto http = m_http;
    const std::chrono::milliseconds timeout = m_timeout;
    if (!credentials->isLoaded()) co_await credentials->load();
    const std::optional<QString> key = credentials->apiKey();
    if (!key || key->isEmpty()) throw GatewayError::missingBundledKey();
    const QUrl base(credentials->baseURL(), QUrl::StrictMode);
    if (!isSafeBaseURL(base)) throw GatewayError::unsafeBaseURL();

    HttpRequest request = Wire::jsonPost(Wire::appendingPath(base, path), body, timeout);
    request.headers.append({"Authorization", "Bearer " + key->toUtf8()});
    // Qt copies the Authorization header onto a redirected request, whatever its new origin.
    request.followRedirects = false;

    HttpResponse response;
    try {
        response = co_await http->send(request, cancel);
    } catch (const ReplyTooLargeError &error) {
        throw GatewayError::invalidResponse(error.description());
    }
    if (response.statusCode >= 200 && response.statusCode <= 299) co_return response.body;

    std::optional<QString> detail = gatewayErrorDetail(response.body);
    if (!detail) detail = Wire::utf8Text(response.body).value_or(QStringLiteral("HTTP error"));
    // A server that echoes the key must not put it in front of the user.
    detail->replace(*key, QStringLiteral("[key]"));
    throw GatewayError::invalidResponse(Wire::errorDetail(*detail));
}

QCoro::Task<OllamaMessage> GatewayClient::postChat(JSONValue::Object body) {
    const QByteArray reply = co_await post(QStringLiteral("chat/completions"), std::move(body));
    co_return decodeChatResponse(reply);
}

QCoro::Task<OllamaMessage> GatewayClient::chat(QString model, QList<OllamaMessage> messages,
                                               QList<JSONValue::Object> tools) {
    JSONValue::Array encoded;
    for (const OllamaMessage &message : messages) encoded.append(encodeMessage(message));
    JSONValue::Object body{
        {QStringLiteral("model"), model}, {QStringLiteral("messages"), encoded}, {QStringLiteral("max_tokens"), 4096}};
    if (!tools.isEmpty()) {
        JSONValue::Array list;
        for (const auto &tool : tools) list.append(tool);
        body.insert(QStringLiteral("tools"), list);
    }
    co_return co_await postChat(std::move(body));
}

QCoro::Task<QString> GatewayClient::structured(QString model, QString prompt, JSONValue::Object schema) {
    const JSONValue::Array messages{JSONValue::Object{{QStringLiteral("role"), QStringLiteral("user")},
                                                      {QStringLiteral("content"), prompt + structuredSuffix}}};
    JSONValue::Object body{
        {QStringLiteral("model"), model}, {QStringLiteral("messages"), messages}, {QStringLiteral("temperature"), 0}};
    JSONValue::Object constrained = body;
    constrained.insert(
        QStringLiteral("response_format"),
        JSONValue::Object{{QStringLiteral("type"), QStringLiteral("json_schema")},
                          {QStringLiteral("json_schema"),
                           JSONValue::Object{{QStringLiteral("name"), QStringLiteral("mizz_memory_compression")},
                                             {QStringLiteral("strict"), true},
                                             {QStringLiteral("schema"), schema}}}});
    try {
        const OllamaMessage reply = co_await postChat(std::move(constrained));
        co_return reply.content;
    } catch (const MizzError &) {
        // Some models reject JSON schemas; the plain request may still work.
    }
    const OllamaMessage reply = co_await postChat(std::move(body));
    co_return reply.content;
}

QCoro::Task<std::optional<Embedding>> GatewayClient::embed(QString model, QString text, CancellationToken cancel) {
    const JSONValue::Object body{{QStringLiteral("model"), model}, {QStringLiteral("input"), text}};
    try {
        const QByteArray reply = co_await post(QStringLiteral("embeddings"), body, cancel);
        co_return firstEmbedding(reply);
    } catch (const MizzError &) {
        co_return std::nullopt;
    }
}
