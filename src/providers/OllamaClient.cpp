/*
 * Talks to a local Ollama server over HTTP. It lists the installed models, picks a chat and an
 * embedding model, sends chat, streamed chat, schema-bound and embedding requests, and reads the
 * replies into OllamaMessage values. Every request goes through post, which maps transport
 * failures, oversized replies and non-200 answers to OllamaError kinds. The reply readers throw
 * JSONError, which postChat and streamChat rewrap as invalidResponse. The chosen models are cached
 * on the client: configure clears them, chat calls rediscover through ensureChatModel, and embed
 * uses only a model already found.
 */
#include "providers/OllamaClient.h"

#include "platform/HttpClient.h"
#include "providers/Wire.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
// GET has no interval of its own; it runs under the session's idle timeout.
constexpr std::chrono::milliseconds listingTimeout = QtHttpClient::idleTimeout;

// Reads the api/tags listing into names, in server order. Any shape problem, even one unnamed
// entry, throws rather than skipping it, so discoverModels never chooses from a partial list.
QStringList modelNames(const QByteArray &body) {
    if (const auto refusal = Wire::decodingRefusal(body)) throw JSONError(*refusal);
    const JSONValue json = JSONValue::fromJson(body);
    if (!json.isObject()) throw JSONError(QStringLiteral("Expected an object for the model list."));
    const auto models = json.asObject().constFind(QStringLiteral("models"));
    if (models == json.asObject().cend()) throw JSONError(QStringLiteral("The key “models” is missing."));
    if (!models->isArray()) throw JSONError(QStringLiteral("The value of “models” is not a list."));
    QStringList names;
    for (const JSONValue &model : models->asArray()) {
        // A non-object entry is treated as an entry with no name.
        const JSONValue name = model.isObject() ? model.asObject().value(QStringLiteral("name")) : JSONValue();
        if (!name.isString()) throw JSONError(QStringLiteral("A listed model has no name."));
        names.append(name.asString());
    }
    return names;
}

// The message of a reply, refused when it is beyond what a reply may hold.
OllamaMessage replyMessage(const JSONValue &message) {
    if (message.isObject()) {
        const JSONValue::Object &fields = message.asObject();
        const JSONValue calls = fields.value(QStringLiteral("tool_calls"));
        if (const auto refusal = Wire::messageRefusal(fields.value(QStringLiteral("content")), calls))
            throw JSONError(*refusal);
        // Arguments are limited per call, measured on the JSON that toJson produces rather than on
        // the received bytes.
        if (calls.isArray()) {
            for (const JSONValue &call : calls.asArray()) {
                const JSONValue function =
                    call.isObject() ? call.asObject().value(QStringLiteral("function")) : JSONValue();
                const JSONValue arguments =
                    function.isObject() ? function.asObject().value(QStringLiteral("arguments")) : JSONValue();
                if (arguments.toJson().size() > Wire::maxArgumentBytes) throw JSONError(Wire::argumentsRefusal());
            }
        }
    }
    return OllamaMessage::fromJSONValue(message);
}

// Throws JSONError when the reply is not a chat response, OllamaError when it is the server's
// error about `model`.
OllamaMessage chatResponseMessage(const QByteArray &body, const QString &model = {}) {
    if (const auto refusal = Wire::decodingRefusal(body)) throw JSONError(*refusal);
    const JSONValue json = JSONValue::fromJson(body);
    // Checked before the shape, so an error body becomes an OllamaError rather than a JSONError.
    if (const auto error = Wire::serverError(json)) throw OllamaError::answered(*error, model);
    if (!json.isObject()) throw JSONError(QStringLiteral("Expected an object for the reply."));
    const auto message = json.asObject().constFind(QStringLiteral("message"));
    if (message == json.asObject().cend()) throw JSONError(QStringLiteral("The key “message” is missing."));
    return replyMessage(*message);
}

// Returns absent for every problem instead of throwing, in line with embed never failing.
std::optional<Embedding> firstEmbedding(const QByteArray &body) {
    if (Wire::decodingRefusal(body)) return std::nullopt;
    const JSONValue json = JSONValue::fromJson(body);
    if (!json.isObject()) return std::nullopt;
    const JSONValue list = json.asObject().value(QStringLiteral("embeddings"));
    if (!list.isArray()) return std::nullopt;
    std::optional<Embedding> first;
    // Every vector must read: one bad number makes the whole reply unreadable.
    for (const JSONValue &vector : list.asArray()) {
        std::optional<Embedding> values = Wire::embeddingFrom(vector);
        if (!values) return std::nullopt;
        // Every vector is validated but only the first is kept. With two good vectors the first is
        // returned; with a bad second one, the result is absent.
        if (!first) first = std::move(values);
    }
    return first;
}
} // namespace

// No model is passed here. A bare "model not found" therefore finds no name in answered and
// becomes serverError, not modelMissing.
OllamaMessage ollamaChatReply(const QByteArray &body) { return chatResponseMessage(body); }

// m_lines returns only complete lines and keeps a trailing partial line for the next feed or for
// finish. The returned text covers only this batch.
QString OllamaChatStream::feed(const QByteArray &bytes) {
    QString text;
    for (const QByteArray &line : m_lines.feed(bytes)) text += readLine(line);
    return text;
}

QString OllamaChatStream::readLine(const QByteArray &line) {
    // Once a chunk has said done, every later line is ignored, so m_done stays true.
    if (line.trimmed().isEmpty() || m_done) return {};
    if (const auto refusal = Wire::decodingRefusal(line)) throw JSONError(*refusal);
    const JSONValue json = JSONValue::fromJson(line);
    if (!json.isObject()) throw JSONError(QStringLiteral("Expected an object for the reply."));
    const JSONValue::Object &chunk = json.asObject();
    // A server error inside the stream carries no model name, so only a quoted name in its text
    // can yield modelMissing.
    if (const auto error = Wire::serverError(json)) throw OllamaError::answered(*error);
    const auto message = chunk.constFind(QStringLiteral("message"));
    if (message == chunk.cend()) throw JSONError(QStringLiteral("The key “message” is missing."));
    if (!message->isObject()) throw JSONError(QStringLiteral("A reply chunk’s message is not an object."));
    const JSONValue::Object &fields = message->asObject();

    const JSONValue role = fields.value(QStringLiteral("role"));
    // The last role seen wins.
    if (role.isString()) m_role = role.asString();
    QString text;
    const JSONValue content = fields.value(QStringLiteral("content"));
    if (content.isString()) {
        text = content.asString();
        m_content += text;
    } else if (!content.isNull()) {
        throw JSONError(QStringLiteral("A reply chunk’s content is not text."));
    }
    // Each chunk's calls are whole; they add up over the stream.
    const auto calls = fields.constFind(QStringLiteral("tool_calls"));
    // An explicit null is skipped like an absent key. With no calls at all, m_calls stays empty
    // and the final message has no tool_calls.
    if (calls != fields.cend() && !calls->isNull()) {
        if (!calls->isArray()) throw JSONError(QStringLiteral("A reply chunk’s tool calls are not a list."));
        if (!m_calls) m_calls.emplace();
        *m_calls += calls->asArray();
    }
    // Limits apply to the running totals after every chunk, so an overlong stream is refused as
    // soon as it crosses a limit, not at its end.
    if (const auto refusal = Wire::messageRefusal(m_content, m_calls ? JSONValue(*m_calls) : JSONValue()))
        throw JSONError(*refusal);
    // Only a literal true counts as done.
    m_done = chunk.value(QStringLiteral("done")) == JSONValue(true);
    return text;
}

OllamaMessage OllamaChatStream::finish() {
    // Reads an unterminated last line that feed has held back.
    readLine(m_lines.rest());
    if (!m_done) throw JSONError(Wire::cutShortDetail);
    JSONValue::Object message{{QStringLiteral("content"), m_content}};
    if (m_role) message.insert(QStringLiteral("role"), *m_role);
    if (m_calls) message.insert(QStringLiteral("tool_calls"), *m_calls);
    // Rebuilt as a message and passed through replyMessage, so for streams the per-call argument
    // limit is applied only here.
    return replyMessage(message);
}

OllamaError OllamaError::unavailable() {
    return OllamaError(Kind::unavailable, QStringLiteral("Ollama is not reachable. Open Ollama, then try again."));
}

OllamaError OllamaError::noModel() {
    return OllamaError(Kind::noModel, QStringLiteral("No local chat model is installed. Run: ollama pull qwen3:4b"));
}

OllamaError OllamaError::modelMissing(const QString &model) {
    return OllamaError(
        Kind::modelMissing,
        QStringLiteral("%1 is not installed in Ollama. Run `ollama pull %1`, or pick another model in Settings.")
            .arg(model),
        model);
}

OllamaError OllamaError::serverError(const QString &message) {
    const QString detail = Wire::errorDetail(message);
    return OllamaError(Kind::serverError, QStringLiteral("Ollama says: ") + detail, detail);
}

// For example, `model "qwen3:4b" not found, try pulling it first` captures qwen3:4b and gives
// modelMissing. `model not found` falls back to `model`: with "x" it gives modelMissing for x,
// with an empty `model` it gives serverError.
OllamaError OllamaError::answered(const Wire::ServerError &error, const QString &model) {
    // "model \"qwen3:4b\" not found, try pulling it first", "model 'x' not found", "model not found"
    static const QRegularExpression missing(QStringLiteral(R"(\bmodel\s+(?:["'“]([^"'”]+)["'”]\s+)?not found)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = missing.match(error.message);
    const QString name = match.captured(1).isEmpty() ? model : match.captured(1);
    if (match.hasMatch() && !name.isEmpty()) return modelMissing(Wire::errorDetail(name));
    return serverError(error.message);
}

OllamaError OllamaError::invalidResponse(const QString &detail) {
    return OllamaError(Kind::invalidResponse, QStringLiteral("Ollama returned an invalid response: ") + detail, detail);
}

// Order is priority. Matching is by substring, so "qwen3" would also match a qwen3.5 name, but
// "qwen3.5" is tried across all candidates first.
const QStringList OllamaClient::chatPreferences = {QStringLiteral("qwen3.5"), QStringLiteral("qwen3"),
                                                   QStringLiteral("gpt-oss"), QStringLiteral("llama3.2"),
                                                   QStringLiteral("gemma3"),  QStringLiteral("mistral")};
const QStringList OllamaClient::embeddingMarkers = {QStringLiteral("embeddinggemma"), QStringLiteral("qwen3-embedding"),
                                                    QStringLiteral("all-minilm"), QStringLiteral("nomic-embed-text")};

OllamaClient::OllamaClient(std::shared_ptr<HttpClient> http)
    : m_http(http ? std::move(http) : QtHttpClient::shared()) {}

// An empty or invalid endpoint keeps the previous base URL, yet the cached models are still
// cleared, so the next chat rediscovers.
void OllamaClient::configure(const QString &endpoint) {
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!endpoint.isEmpty() && url.isValid()) m_baseURL = url;
    m_chatModel.reset();
    m_embeddingModel.reset();
}

// The embedding model is the first installed name containing any marker. Chat candidates exclude
// it and any name containing "embed". An exact preferred name wins; otherwise preferences are
// tried in order over candidates in install order. Example: installed [nomic-embed-text:latest,
// llama3.2:3b, qwen3:4b] with no preference gives embedding nomic-embed-text:latest and candidates
// [llama3.2:3b, qwen3:4b]; "qwen3" comes before "llama3.2" in the preferences, so the chat model
// is qwen3:4b.
OllamaClient::Discovery OllamaClient::chooseModels(const QStringList &installed, const QString &preferredModel) {
    std::optional<QString> embedding;
    for (const QString &name : installed) {
        for (const QString &marker : embeddingMarkers)
            if (name.contains(marker)) embedding = name;
        if (embedding) break;
    }

    QStringList candidates;
    for (const QString &name : installed)
        if (name != embedding && !name.contains(QStringLiteral("embed"))) candidates.append(name);
    // A server holding only embedding models counts as having no model.
    if (candidates.isEmpty()) throw OllamaError::noModel();

    if (!preferredModel.isEmpty() && candidates.contains(preferredModel)) return {preferredModel, embedding};
    for (const QString &preference : chatPreferences)
        for (const QString &name : candidates)
            if (name.contains(preference)) return {name, embedding};
    return {candidates.first(), embedding};
}

QCoro::Task<OllamaClient::Discovery> OllamaClient::discoverModels(QString preferredModel) {
    HttpRequest request;
    request.url = Wire::appendingPath(m_baseURL, QStringLiteral("api/tags"));
    request.timeout = m_timeoutOverride.value_or(listingTimeout);
    request.maxReplyBytes = Wire::maxReplyBytes;

    // Holds its own reference to the HTTP client for the duration of the await.
    auto http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(request);
    } catch (const ReplyTooLargeError &error) {
        throw OllamaError::invalidResponse(error.description());
    } catch (const TransportError &) {
        throw OllamaError::unavailable();
    }
    // Any non-200 status on the listing is reported as unreachable.
    if (response.statusCode != 200) throw OllamaError::unavailable();

    // A listing that cannot be read is reported as the reader's own error.
    Discovery found = chooseModels(modelNames(response.body), preferredModel);
    // The cache is updated only on success; a throw above leaves the previous choice in place.
    m_chatModel = found.first;
    m_embeddingModel = found.second;
    co_return found;
}

// For each tool call only the function name and arguments are sent; an empty call list is left out
// entirely.
JSONValue OllamaClient::encodeMessage(const OllamaMessage &message) {
    JSONValue::Object object{{QStringLiteral("role"), message.role}, {QStringLiteral("content"), message.content}};
    if (message.toolName) object.insert(QStringLiteral("tool_name"), *message.toolName);
    if (message.toolCalls && !message.toolCalls->isEmpty()) {
        JSONValue::Array calls;
        for (const OllamaToolCall &call : *message.toolCalls) {
            calls.append(
                JSONValue::Object{{QStringLiteral("function"),
                                   JSONValue::Object{{QStringLiteral("name"), call.function.name},
                                                     {QStringLiteral("arguments"), call.function.arguments}}}});
        }
        object.insert(QStringLiteral("tool_calls"), calls);
    }
    return object;
}

QCoro::Task<QString> OllamaClient::ensureChatModel() {
    // Discovery here uses no preferred model, and its errors propagate to the caller.
    if (!m_chatModel) co_await discoverModels(QString());
    if (!m_chatModel) throw OllamaError::noModel();
    // A copy: QCoro 0.8 moves from a co_returned non-const lvalue, which would empty the member.
    co_return QString(*m_chatModel);
}

QCoro::Task<QByteArray> OllamaClient::post(QString path, JSONValue::Object body, CancellationToken cancel,
                                           HttpChunkHandler onChunk) {
    const HttpRequest request =
        Wire::jsonPost(Wire::appendingPath(m_baseURL, path), body, m_timeoutOverride.value_or(Wire::postTimeout));
    auto http = m_http;
    HttpResponse response;
    // Set by noticingArrival once any chunk arrives. It separates a reply cut off mid-stream
    // (invalidResponse) from a server that never answered or a cancelled request (unavailable).
    bool received = false;
    try {
        if (onChunk)
            response = co_await http->stream(request, Wire::noticingArrival(std::move(onChunk), received), cancel);
        else
            response = co_await http->send(request, cancel);
    } catch (const ReplyTooLargeError &error) {
        throw OllamaError::invalidResponse(error.description());
    } catch (const TransportError &) {
        if (received && !cancel.isCancelled()) throw OllamaError::invalidResponse(Wire::cutShortDetail);
        throw OllamaError::unavailable();
    }
    // A readable server error is matched against the model named in the request body. Otherwise
    // the body's text, or "HTTP error" when it is not UTF-8, becomes the invalidResponse detail.
    if (response.statusCode != 200) {
        if (const auto error = Wire::serverError(response.body))
            throw OllamaError::answered(*error, Wire::modelOf(body));
        throw OllamaError::invalidResponse(
            Wire::errorDetail(Wire::utf8Text(response.body).value_or(QStringLiteral("HTTP error"))));
    }
    co_return response.body;
}

QCoro::Task<OllamaMessage> OllamaClient::postChat(JSONValue::Object body) {
    // Read before the body is moved into post.
    const QString model = Wire::modelOf(body);
    const QByteArray reply = co_await post(QStringLiteral("api/chat"), std::move(body), {});
    try {
        co_return chatResponseMessage(reply, model);
    } catch (const JSONError &error) {
        throw OllamaError::invalidResponse(error.description());
    }
}

JSONValue::Object OllamaClient::chatBody(const QString &model, const QList<OllamaMessage> &messages,
                                         const QList<JSONValue::Object> &tools, bool stream) const {
    JSONValue::Array encoded;
    for (const OllamaMessage &message : messages) encoded.append(encodeMessage(message));
    // keep_alive asks the server to keep the model loaded for ten minutes after the request.
    JSONValue::Object body{{QStringLiteral("model"), model},
                           {QStringLiteral("stream"), stream},
                           {QStringLiteral("keep_alive"), QStringLiteral("10m")},
                           {QStringLiteral("messages"), encoded}};
    if (!tools.isEmpty()) {
        JSONValue::Array list;
        for (const auto &tool : tools) list.append(tool);
        body.insert(QStringLiteral("tools"), list);
    }
    return body;
}

QCoro::Task<OllamaMessage> OllamaClient::chat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools) {
    const QString model = co_await ensureChatModel();
    co_return co_await postChat(chatBody(model, messages, tools, false));
}

QCoro::Task<OllamaMessage> OllamaClient::streamChat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools,
                                                    Wire::ChatStreamSink sink) {
    const QString model = co_await ensureChatModel();

    Wire::StreamedReply<OllamaChatStream> reply("application/x-ndjson", sink.onText);
    // The returned body is not used here: the streamed reply has already kept what it needs
    // through its handler.
    co_await post(QStringLiteral("api/chat"), chatBody(model, messages, tools, true), sink.cancel, reply.handler());
    try {
        // When finish yields nothing, the body is read as one non-streamed reply and its whole
        // text goes to onText in one piece, so the sink sees the text either way.
        if (std::optional<OllamaMessage> streamed = reply.finish()) co_return *streamed;
        OllamaMessage message = chatResponseMessage(reply.whole(), model);
        if (!message.content.isEmpty() && sink.onText) sink.onText(message.content);
        co_return message;
    } catch (const JSONError &error) {
        throw OllamaError::invalidResponse(error.description());
    }
}

QCoro::Task<QString> OllamaClient::structured(QString prompt, JSONValue::Object schema) {
    const QString model = co_await ensureChatModel();
    // The schema goes in "format", with temperature 0 and a single user message and no tools. The
    // content is returned as raw text, not checked against the schema here.
    JSONValue::Object body{
        {QStringLiteral("model"), model},
        {QStringLiteral("stream"), false},
        {QStringLiteral("format"), schema},
        {QStringLiteral("options"), JSONValue::Object{{QStringLiteral("temperature"), 0}}},
        {QStringLiteral("messages"),
         JSONValue::Array{
             JSONValue::Object{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}}},
    };
    const OllamaMessage reply = co_await postChat(std::move(body));
    co_return reply.content;
}

QCoro::Task<std::optional<Embedding>> OllamaClient::embed(QString text, CancellationToken cancel) {
    // No discovery happens here, so an embed before any chat or discovery yields absent without a
    // request.
    if (!m_embeddingModel) co_return std::nullopt;
    const JSONValue::Object body{{QStringLiteral("model"), *m_embeddingModel}, {QStringLiteral("input"), text}};
    try {
        const QByteArray reply = co_await post(QStringLiteral("api/embed"), body, cancel);
        co_return firstEmbedding(reply);
    } catch (const MizzError &) {
        co_return std::nullopt;
    }
}
