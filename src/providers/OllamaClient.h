#pragma once

#include "model/Embedding.h"
#include "model/JSONValue.h"
#include "model/MizzError.h"
#include "model/OllamaMessage.h"
#include "model/Settings.h"
#include "platform/Cancellation.h"
#include "providers/Wire.h"

#include <QCoroTask>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class HttpClient;

// The message of a chat reply body. Throws JSONError when the body is not a chat reply and
// OllamaError when it is the server's error.
OllamaMessage ollamaChatReply(const QByteArray &body);

// Reads a streamed chat reply (one JSON object a line, the last with "done": true) into the
// message the whole reply gives. Throws JSONError for a line that is not a reply chunk and
// OllamaError for the server's error line.
class OllamaChatStream {
public:
    // The text these bytes add to the reply.
    QString feed(const QByteArray &bytes);
    // The whole message. Throws JSONError when the stream ended before its last chunk.
    OllamaMessage finish();

private:
    QString readLine(const QByteArray &line);

    Wire::LineSplitter m_lines;
    std::optional<QString> m_role;
    QString m_content;
    std::optional<JSONValue::Array> m_calls;
    bool m_done = false;
};

class OllamaError : public MizzError {
public:
    // Only `unavailable` means the server was not reached.
    enum class Kind { unavailable, noModel, modelMissing, serverError, invalidResponse };

    static OllamaError unavailable();
    static OllamaError noModel();
    // The server has no model of this name (the detail).
    static OllamaError modelMissing(const QString &model);
    // The server answered with an error of its own; the detail is its message.
    static OllamaError serverError(const QString &message);
    static OllamaError invalidResponse(const QString &detail);
    // The error the server answered with, as the next step to take. `model` is the one asked
    // for, named when the server's message says a model is missing without naming it.
    static OllamaError answered(const Wire::ServerError &error, const QString &model = {});

    Kind kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }

private:
    OllamaError(Kind kind, const QString &description, QString detail = {})
        : MizzError(description), m_kind(kind), m_detail(std::move(detail)) {}
    Kind m_kind;
    QString m_detail;
};

// Talks to a local Ollama server: picks the installed chat and embedding models, sends chat,
// structured-output and embedding requests. Nothing is persisted.
class OllamaClient {
public:
    using Discovery = std::pair<QString, std::optional<QString>>; // chat model, embedding model

    static const QStringList chatPreferences;
    static const QStringList embeddingMarkers;

    // Null means QtHttpClient::shared().
    explicit OllamaClient(std::shared_ptr<HttpClient> http = nullptr);

    // Takes the endpoint when it parses as a URL; always forgets the chosen models.
    void configure(const QString &endpoint);

    QCoro::Task<Discovery> discoverModels(QString preferredModel);
    QCoro::Task<OllamaMessage> chat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools);
    // The same request, answered as a stream: text goes to `sink` as it arrives. A server that
    // answers whole is read whole.
    QCoro::Task<OllamaMessage> streamChat(QList<OllamaMessage> messages, QList<JSONValue::Object> tools,
                                          Wire::ChatStreamSink sink);
    QCoro::Task<QString> structured(QString prompt, JSONValue::Object schema);
    // Never fails: absent when no embedding model is chosen or on any failure.
    QCoro::Task<std::optional<Embedding>> embed(QString text, CancellationToken cancel = {});

    std::optional<QString> chatModel() const { return m_chatModel; }
    std::optional<QString> embeddingModel() const { return m_embeddingModel; }
    QUrl baseURL() const { return m_baseURL; }

    // The choice of models from the names the server lists, in its order. Throws noModel.
    static Discovery chooseModels(const QStringList &installed, const QString &preferredModel);
    // The message object sent in a chat request.
    static JSONValue encodeMessage(const OllamaMessage &message);

    // Tests shorten the per-request timeout.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeoutOverride = timeout; }

private:
    // With `onChunk`, a successful reply's body goes there as it arrives.
    QCoro::Task<QByteArray> post(QString path, JSONValue::Object body, CancellationToken cancel,
                                 HttpChunkHandler onChunk = {});
    QCoro::Task<OllamaMessage> postChat(JSONValue::Object body);
    QCoro::Task<QString> ensureChatModel();
    JSONValue::Object chatBody(const QString &model, const QList<OllamaMessage> &messages,
                               const QList<JSONValue::Object> &tools, bool stream) const;

    std::shared_ptr<HttpClient> m_http;
    QUrl m_baseURL{ModelSettings::defaultOllamaEndpoint};
    std::optional<QString> m_chatModel;
    std::optional<QString> m_embeddingModel;
    std::optional<std::chrono::milliseconds> m_timeoutOverride;
};
