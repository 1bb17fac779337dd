/*
 * Builds chat, structured and embedding requests for an OpenAI-compatible gateway and turns its
 * JSON or server-sent-event replies into OllamaMessage values. Every request goes through post,
 * which waits for credentials, refuses a missing key or an unsafe base URL, attaches the bearer
 * key, and maps failures to GatewayError with the key hidden. Whole replies are decoded by
 * decodeChatResponse. Streamed replies are fed to a GatewayChatStream, which gathers text and tool
 * calls that arrive in pieces; its finish builds a message object that goes through the same
 * replyMessage checks. Tool calls keep their raw argument text and extra content so they can be
 * sent back exactly as received.
 */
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

// The detail used whenever a reply lacks the expected shape: not an object, no choices, or no
// message.
const QString missingMessage = QStringLiteral("Missing response message.");

// A list whose elements are all objects, like the replies' "choices" and "tool_calls".
bool isListOfObjects(const JSONValue &value) {
    // Anything but an array fails and an empty array passes, so callers that need an element check
    // isEmpty themselves.
    if (!value.isArray()) return false;
    for (const JSONValue &element : value.asArray())
        if (!element.isObject()) return false;
    return true;
}

// Returns nothing when the function or its name is missing or of the wrong type, so replyMessage
// drops that call; an id is kept only when it is a string.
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
    // Arguments are expected as a JSON string; any other type leaves the call with empty arguments
    // and no raw text.
    if (arguments.isString()) {
        const QByteArray text = arguments.asString().toUtf8();
        // The limit is checked on UTF-8 bytes, not QString characters. Going over it throws for
        // the whole reply, not just for this call.
        if (text.size() > Wire::maxArgumentBytes) throw GatewayError::invalidResponse(Wire::argumentsRefusal());
        // The raw text is kept before parsing, so encodeToolCall can send back the very string the
        // gateway sent, even when it is not JSON or not an object.
        call.gatewayRawArguments = arguments.asString();
        try {
            const JSONValue parsed = JSONValue::fromJson(text);
            // A parsed array or scalar is dropped; only an object becomes function.arguments.
            if (parsed.isObject()) call.function.arguments = parsed.asObject();
        } catch (const JSONError &) {
            // Not JSON: no arguments, but the text still goes back as it came.
        }
    }

    // Only an object or array is kept; a scalar or null extra_content is ignored.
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
    // The gateway's own text wins over re-encoding the parsed arguments, so key order and
    // formatting round-trip unchanged.
    if (call.gatewayRawArguments) {
        argumentText = *call.gatewayRawArguments;
    } else {
        try {
            argumentText = QString::fromUtf8(JSONValue(call.function.arguments).toJson());
        } catch (const JSONError &) {
            // Arguments that cannot be encoded go out as an empty object instead of failing the
            // whole request.
            argumentText = QStringLiteral("{}");
        }
    }
    // A call without an id gets a fresh upper-case UUID without braces. Encoding the same id-less
    // call twice therefore gives two different ids.
    JSONValue::Object object{
        {QStringLiteral("id"), call.id.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())},
        {QStringLiteral("type"), QStringLiteral("function")},
        {QStringLiteral("function"),
         JSONValue::Object{{QStringLiteral("name"), call.function.name}, {QStringLiteral("arguments"), argumentText}}},
    };
    // Extra content is written only when the call carried some.
    if (call.gatewayExtraContent) object.insert(QStringLiteral("extra_content"), *call.gatewayExtraContent);
    return object;
}

// Reads only the first element of data, so vectors for any further inputs are ignored. It returns
// nothing when the body is refused or has no non-empty list of objects under data.
std::optional<Embedding> firstEmbedding(const QByteArray &body) {
    // The refusal check runs before parsing, so a refused body is never parsed.
    if (Wire::decodingRefusal(body)) return std::nullopt;
    const JSONValue json = JSONValue::fromJson(body);
    if (!json.isObject()) return std::nullopt;
    const JSONValue data = json.asObject().value(QStringLiteral("data"));
    if (!isListOfObjects(data) || data.asArray().isEmpty()) return std::nullopt;
    return Wire::embeddingFrom(data.asArray().first().asObject().value(QStringLiteral("embedding")));
}

} // namespace

// The description gets a prefix for the user; detail() keeps the bare text for callers.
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

// The model name appears in the message and is also kept as the detail.
GatewayError GatewayError::modelMissing(const QString &model) {
    return GatewayError(Kind::modelMissing,
                        QStringLiteral("The gateway has no model %1. Pick another model in Settings.").arg(model),
                        model);
}

GatewayError GatewayError::answered(const Wire::ServerError &error, int status, const QString &model) {
    // OpenAI says "model_not_found" (also for a model the key may not use); others answer 404
    // with a "not_found" type or a message about the model.
    const auto says = [&](const QString &word) { return error.code.contains(word) || error.type.contains(word); };
    // For example, a 404 whose message is "No such model" counts as missing. A 400 with the same
    // message does not, unless its code or type contains model_not_found.
    const bool missing = says(QStringLiteral("model_not_found")) ||
                         (status == 404 && (says(QStringLiteral("not_found")) ||
                                            error.message.contains(QStringLiteral("model"), Qt::CaseInsensitive)));
    // Only a request with a model name can become modelMissing. Inside a stream the model is
    // empty, so even a missing-model error comes out as invalidResponse.
    if (missing && !model.isEmpty()) return modelMissing(Wire::errorDetail(model));
    return invalidResponse(Wire::errorDetail(error.message));
}

// A null http falls back to the shared Qt client. Null credentials are built from the bundle
// alone, and the timeout starts at Wire::postTimeout.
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
    // localhost is accepted by its name, without resolving it.
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

JSONValue GatewayClient::encodeMessage(const OllamaMessage &message) {
    const bool hasCalls = message.toolCalls && !message.toolCalls->isEmpty();
    JSONValue::Object object{{QStringLiteral("role"), message.role}};
    // An assistant turn that only calls tools sends content as JSON null instead of an empty
    // string. Every other message sends its content string, even when it is empty.
    if (message.role == QLatin1String("assistant") && hasCalls && message.content.isEmpty())
        object.insert(QStringLiteral("content"), JSONValue::null());
    else
        object.insert(QStringLiteral("content"), message.content);
    // tool_call_id ties a tool result to the call it answers.
    if (message.toolCallID) object.insert(QStringLiteral("tool_call_id"), *message.toolCallID);
    // An empty tool-call list is left out entirely, the same as having none.
    if (hasCalls) {
        JSONValue::Array calls;
        for (const OllamaToolCall &call : *message.toolCalls) calls.append(encodeToolCall(call));
        object.insert(QStringLiteral("tool_calls"), calls);
    }
    return object;
}

namespace {
// Declared ahead so that decodeChatResponse and GatewayChatStream::finish share one path for
// checking and decoding the message object.
OllamaMessage replyMessage(const JSONValue::Object &fields);
} // namespace

OllamaMessage GatewayClient::decodeChatResponse(const QByteArray &body) {
    if (const auto refusal = Wire::decodingRefusal(body)) throw GatewayError::invalidResponse(*refusal);
    // Keeping the source text lets extra_content be copied later exactly as it was sent.
    const JSONValue json = JSONValue::fromJsonKeepingText(body);
    if (!json.isObject()) throw GatewayError::invalidResponse(missingMessage);
    const JSONValue choices = json.asObject().value(QStringLiteral("choices"));
    // Only the first choice is read; further choices are ignored, and no choice at all is an
    // error.
    if (!isListOfObjects(choices) || choices.asArray().isEmpty()) throw GatewayError::invalidResponse(missingMessage);
    const JSONValue message = choices.asArray().first().asObject().value(QStringLiteral("message"));
    if (!message.isObject()) throw GatewayError::invalidResponse(missingMessage);
    return replyMessage(message.asObject());
}

namespace {
OllamaMessage replyMessage(const JSONValue::Object &fields) {
    OllamaMessage reply;
    // The role is always assistant, whatever role the reply gives.
    reply.role = QStringLiteral("assistant");
    const JSONValue content = fields.value(QStringLiteral("content"));
    const JSONValue calls = fields.value(QStringLiteral("tool_calls"));
    // Wire judges the content and tool calls together; a refusal throws before anything is taken
    // from the message.
    if (const auto refusal = Wire::messageRefusal(content, calls)) throw GatewayError::invalidResponse(*refusal);
    if (content.isString()) reply.content = content.asString();

    // Calls that fail to decode are skipped. toolCalls is set, possibly empty, whenever the field
    // is a list of objects, and is left absent otherwise.
    if (isListOfObjects(calls)) {
        QList<OllamaToolCall> list;
        for (const JSONValue &call : calls.asArray())
            if (auto decoded = decodeToolCall(call.asObject())) list.append(std::move(*decoded));
        reply.toolCalls = std::move(list);
    }
    return reply;
}
} // namespace

// Bytes may split a line anywhere. The line splitter holds the incomplete tail until more bytes
// arrive or finish is called, and each whole line may add text.
QString GatewayChatStream::feed(const QByteArray &bytes) {
    QString text;
    for (const QByteArray &line : m_lines.feed(bytes)) text += readLine(line);
    return text;
}

QString GatewayChatStream::readLine(const QByteArray &line) {
    // After [DONE], every further line is ignored.
    if (m_done) return {};
    // A blank line ends an event; comments (":") and other fields carry nothing for us.
    if (line.isEmpty()) {
        // A blank line with no data before it, such as a second blank in a row, ends nothing.
        if (!m_hasData) return {};
        m_hasData = false;
        // std::exchange hands the gathered data to readEvent and clears it in one step, so the
        // next event starts empty.
        return readEvent(std::exchange(m_data, QByteArray()));
    }
    if (!line.startsWith("data:")) return {};
    // Removes the field name and at most one following space, so "data:  x" keeps " x".
    QByteArray value = line.mid(5);
    if (value.startsWith(' ')) value.remove(0, 1);
    // Several data lines in one event are joined with newlines into one payload.
    if (m_hasData) m_data += '\n';
    m_data += value;
    m_hasData = true;
    return {};
}

QString GatewayChatStream::readEvent(const QByteArray &data) {
    // [DONE] may have whitespace around it; it ends the stream and adds no text.
    if (data.trimmed() == "[DONE]") {
        m_done = true;
        return {};
    }
    if (const auto refusal = Wire::decodingRefusal(data)) throw GatewayError::invalidResponse(*refusal);
    const JSONValue json = JSONValue::fromJsonKeepingText(data);
    if (!json.isObject()) throw GatewayError::invalidResponse(missingMessage);
    // A chunk carrying a server error becomes the gateway's error, with status 0 and no model.
    if (const auto error = Wire::serverError(json)) throw GatewayError::answered(*error, 0, {});
    // Any other non-null error field still fails the stream.
    if (!json.asObject().value(QStringLiteral("error")).isNull())
        throw GatewayError::invalidResponse(QStringLiteral("The reply is an error without a message."));
    // A chunk without choices (the usage at the end) adds nothing.
    const JSONValue choices = json.asObject().value(QStringLiteral("choices"));
    if (!isListOfObjects(choices) || choices.asArray().isEmpty()) return {};
    const JSONValue::Object &choice = choices.asArray().first().asObject();
    // Any string finish_reason marks the reply complete, even if [DONE] never comes; finish relies
    // on this.
    if (choice.value(QStringLiteral("finish_reason")).isString()) m_finished = true;
    const JSONValue delta = choice.value(QStringLiteral("delta"));
    if (!delta.isObject()) return {};
    const JSONValue::Object &fields = delta.asObject();

    QString text;
    const JSONValue content = fields.value(QStringLiteral("content"));
    if (content.isString()) {
        text = content.asString();
        // Content is optional so that a reply without any content gives null content in finish,
        // while empty strings still count as content.
        m_content = m_content.value_or(QString()) + text;
        // The limit applies to the text gathered so far, so the stream fails as soon as the total
        // passes it.
        if (m_content->size() > Wire::maxTextLength)
            throw GatewayError::invalidResponse(*Wire::messageRefusal(*m_content, {}));
    }
    const JSONValue calls = fields.value(QStringLiteral("tool_calls"));
    if (!isListOfObjects(calls)) return text;
    for (const JSONValue &element : calls.asArray()) {
        const JSONValue::Object &piece = element.asObject();
        const JSONValue id = piece.value(QStringLiteral("id"));
        const JSONValue index = piece.value(QStringLiteral("index"));
        // Without an index, a new id starts a new call and anything else continues the last one.
        qint64 at = m_lastIndex;
        // An explicit index wins. It must lie in [0, 1e9), so NaN and negative values are refused,
        // and a fraction is truncated: 2.7 names call 2.
        if (index.isNumber()) {
            const double number = index.asNumber();
            if (!(number >= 0 && number < 1e9))
                throw GatewayError::invalidResponse(QStringLiteral("A tool call’s index is out of range."));
            at = qint64(number);
        } else if (m_calls.empty() || (id.isString() && id.asString() != m_calls.rbegin()->second.id))
            at = m_calls.empty() ? 0 : m_calls.rbegin()->first + 1;
        // Only a new index counts against the limit, so further pieces for an existing call are
        // always accepted.
        if (!m_calls.contains(at) && qsizetype(m_calls.size()) >= Wire::maxToolCalls)
            throw GatewayError::invalidResponse(
                QStringLiteral("The reply asks for more than %1 tool calls.").arg(Wire::maxToolCalls));
        m_lastIndex = at;
        PartialCall &call = m_calls[at];
        // The first id and name win; later pieces cannot rename a call.
        if (id.isString() && call.id.isEmpty()) call.id = id.asString();
        const JSONValue function = piece.value(QStringLiteral("function"));
        if (function.isObject()) {
            const JSONValue name = function.asObject().value(QStringLiteral("name"));
            if (name.isString() && call.name.isEmpty()) call.name = name.asString();
            const JSONValue arguments = function.asObject().value(QStringLiteral("arguments"));
            if (arguments.isString()) {
                // Argument pieces are joined in arrival order and are parsed only when finish
                // passes them through replyMessage.
                call.arguments += arguments.asString();
                // Bounded over all calls, so many small calls cannot add up to much either.
                m_argumentBytes += arguments.asString().size();
                // One call over the per-call limit, or all calls together over maxToolCalls times
                // that limit, fails the whole stream.
                if (call.arguments.size() > Wire::maxArgumentBytes ||
                    m_argumentBytes > Wire::maxToolCalls * Wire::maxArgumentBytes)
                    throw GatewayError::invalidResponse(Wire::argumentsRefusal());
            }
        }
        const auto extra = piece.constFind(QStringLiteral("extra_content"));
        // Only the first object or array extra_content of a call is kept.
        if (extra != piece.cend() && !call.extraContent && (extra->isObject() || extra->isArray()))
            call.extraContent = *extra;
    }
    return text;
}

OllamaMessage GatewayChatStream::finish() {
    // The splitter's leftover line, which had no newline after it, is read like any other line.
    readLine(m_lines.rest());
    readLine(QByteArray()); // an event the stream did not end with a blank line
    // The stream counts as complete with either [DONE] or a finish reason; with neither, it was
    // cut short.
    if (!m_done && !m_finished) throw GatewayError::invalidResponse(Wire::cutShortDetail);
    // The assembled message goes through replyMessage, so a streamed reply meets the same checks
    // and tool-call decoding as a whole one.
    JSONValue::Object message{{QStringLiteral("role"), QStringLiteral("assistant")},
                              {QStringLiteral("content"), m_content ? JSONValue(*m_content) : JSONValue::null()}};
    if (!m_calls.empty()) {
        JSONValue::Array calls;
        // std::map iterates by index, so calls come out in index order, not arrival order.
        for (const auto &[index, call] : m_calls) {
            JSONValue::Object object{
                {QStringLiteral("type"), QStringLiteral("function")},
                {QStringLiteral("function"), JSONValue::Object{{QStringLiteral("name"), call.name},
                                                               {QStringLiteral("arguments"), call.arguments}}}};
            // An id-less call is sent without an id; encodeToolCall makes one up if the call is
            // echoed back later.
            if (!call.id.isEmpty()) object.insert(QStringLiteral("id"), call.id);
            if (call.extraContent) object.insert(QStringLiteral("extra_content"), *call.extraContent);
            calls.append(object);
        }
        message.insert(QStringLiteral("tool_calls"), calls);
    }
    return replyMessage(message);
}

QCoro::Task<QByteArray> GatewayClient::post(QString path, JSONValue::Object body, CancellationToken cancel,
                                            HttpChunkHandler onChunk) {
    // The user's key may still be on its way from the keyring.
    auto credentials = m_credentials;
    // Copies of the shared pointers and of the timeout are taken before any co_await, so the
    // objects stay alive and the values stay fixed for this request.
    auto http = m_http;
    const std::chrono::milliseconds timeout = m_timeout;
    if (!credentials->isLoaded()) co_await credentials->load();
    const std::optional<QString> key = credentials->apiKey();
    // An empty key is treated the same as a missing one.
    if (!key || key->isEmpty()) throw GatewayError::missingBundledKey();
    // StrictMode makes a malformed address invalid, which isSafeBaseURL then rejects.
    const QUrl base(credentials->baseURL(), QUrl::StrictMode);
    if (!isSafeBaseURL(base)) throw GatewayError::unsafeBaseURL();

    HttpRequest request = Wire::jsonPost(Wire::appendingPath(base, path), body, timeout);
    request.headers.append({"Authorization", "Bearer " + key->toUtf8()});
    // Qt copies the Authorization header onto a redirected request, whatever its new origin.
    request.followRedirects = false;

    HttpResponse response;
    // Set by the chunk wrapper once any body bytes arrive; it tells a dropped stream apart from a
    // failed connection.
    bool received = false;
    try {
        // With a chunk handler, the body is streamed to it; otherwise the whole body is awaited.
        if (onChunk)
            response = co_await http->stream(request, Wire::noticingArrival(std::move(onChunk), received), cancel);
        else
            response = co_await http->send(request, cancel);
    } catch (const ReplyTooLargeError &error) {
        // An oversized reply becomes a gateway error that carries the transport's own description.
        throw GatewayError::invalidResponse(error.description());
    } catch (const TransportError &) {
        // A transport error after data has started, and without cancellation, means the reply was
        // cut short. Before any data, or after a cancel, the original error propagates unchanged.
        if (received && !cancel.isCancelled()) throw GatewayError::invalidResponse(Wire::cutShortDetail);
        throw;
    }
    if (response.statusCode >= 200 && response.statusCode <= 299) co_return response.body;

    // A server that echoes the key must not put it in front of the user.
    const auto hidingKey = [&](QString text) { return text.replace(*key, QStringLiteral("[key]")); };
    // A JSON error body becomes answered with the HTTP status and the request's model, so a 404
    // for an unknown model can name that model.
    if (std::optional<Wire::ServerError> error = Wire::serverError(response.body)) {
        error->message = hidingKey(error->message);
        throw GatewayError::answered(*error, response.statusCode, Wire::modelOf(body));
    }
    // Otherwise the body's text becomes the detail, or "HTTP error" when Wire cannot read the body
    // as UTF-8.
    const QString text = Wire::utf8Text(response.body).value_or(QStringLiteral("HTTP error"));
    throw GatewayError::invalidResponse(Wire::errorDetail(hidingKey(text)));
}

// Sends to chat/completions without streaming and decodes the single message in the reply.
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
    // tools is left out when there are none, instead of being sent as an empty list.
    if (!tools.isEmpty()) {
        JSONValue::Array list;
        for (const auto &tool : tools) list.append(tool);
        body.insert(QStringLiteral("tools"), list);
    }
    co_return co_await postChat(std::move(body));
}

QCoro::Task<OllamaMessage> GatewayClient::streamChat(QString model, QList<OllamaMessage> messages,
                                                     QList<JSONValue::Object> tools, Wire::ChatStreamSink sink) {
    JSONValue::Array encoded;
    for (const OllamaMessage &message : messages) encoded.append(encodeMessage(message));
    JSONValue::Object body{{QStringLiteral("model"), model},
                           {QStringLiteral("messages"), encoded},
                           {QStringLiteral("max_tokens"), 4096},
                           {QStringLiteral("stream"), true}};
    if (!tools.isEmpty()) {
        JSONValue::Array list;
        for (const auto &tool : tools) list.append(tool);
        body.insert(QStringLiteral("tools"), list);
    }

    Wire::StreamedReply<GatewayChatStream> reply("text/event-stream", sink.onText);
    co_await post(QStringLiteral("chat/completions"), std::move(body), sink.cancel, reply.handler());
    // finish gives a message only when the reply was read as a stream. Otherwise the whole body is
    // decoded as an ordinary reply, and its text goes to onText in one piece.
    if (std::optional<OllamaMessage> streamed = reply.finish()) co_return *streamed;
    OllamaMessage message = decodeChatResponse(reply.whole());
    // Empty content sends nothing to onText.
    if (!message.content.isEmpty() && sink.onText) sink.onText(message.content);
    co_return message;
}

QCoro::Task<QString> GatewayClient::structured(QString model, QString prompt, JSONValue::Object schema) {
    // The suffix asks for JSON in words, so the fallback request without a schema still requests
    // it.
    const JSONValue::Array messages{JSONValue::Object{{QStringLiteral("role"), QStringLiteral("user")},
                                                      {QStringLiteral("content"), prompt + structuredSuffix}}};
    JSONValue::Object body{
        {QStringLiteral("model"), model}, {QStringLiteral("messages"), messages}, {QStringLiteral("temperature"), 0}};
    // The constrained copy is made from body, so the fallback below sends the same request minus
    // response_format.
    JSONValue::Object constrained = body;
    constrained.insert(
        QStringLiteral("response_format"),
        JSONValue::Object{{QStringLiteral("type"), QStringLiteral("json_schema")},
                          {QStringLiteral("json_schema"),
                           JSONValue::Object{{QStringLiteral("name"), QStringLiteral("mizz_memory_compression")},
                                             {QStringLiteral("strict"), true},
                                             {QStringLiteral("schema"), schema}}}});
    // Any MizzError from the constrained request leads to one plain request, whose errors
    // propagate. An error that is not a MizzError ends the call at once.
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
    // Every MizzError from the request becomes an absent embedding; firstEmbedding's own shape
    // checks can also give an absent one.
    try {
        const QByteArray reply = co_await post(QStringLiteral("embeddings"), body, cancel);
        co_return firstEmbedding(reply);
    } catch (const MizzError &) {
        co_return std::nullopt;
    }
}
