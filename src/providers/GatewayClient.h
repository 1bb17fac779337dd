#pragma once

#include "model/Embedding.h"
#include "model/JSONValue.h"
#include "model/MizzError.h"
#include "model/OllamaMessage.h"
#include "platform/Cancellation.h"
#include "platform/HttpClient.h"
#include "providers/Wire.h"

#include <QCoroTask>
#include <QUrl>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

class HttpClient;
class BundleInfo;
class GatewayCredentials;

class GatewayError : public MizzError {
public:
    // `missingBundledKey` and `unsafeBaseURL` stop a request before it is sent.
    enum class Kind { invalidResponse, missingBundledKey, unsafeBaseURL, modelMissing };

    static GatewayError invalidResponse(const QString &detail);
    static GatewayError missingBundledKey();
    // The key may only travel over https, or plain http to this computer.
    static GatewayError unsafeBaseURL();
    // The gateway has no model of this name (the detail), or none this key may use.
    static GatewayError modelMissing(const QString &model);
    // The error the gateway answered with (`status` is its HTTP status, 0 inside a stream) to a
    // request for `model`, as the next step to take.
    static GatewayError answered(const Wire::ServerError &error, int status, const QString &model);

    Kind kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }

private:
    GatewayError(Kind kind, const QString &description, QString detail = {})
        : MizzError(description), m_kind(kind), m_detail(std::move(detail)) {}
    Kind m_kind;
    QString m_detail;
};

// Reads a streamed chat reply (server-sent events of chat.completion.chunk objects, ended by
// "[DONE]") into the message the whole reply gives: text, tool calls whose ids, names and
// arguments come in pieces, and their extra content. Throws JSONError for an event that is
// not JSON and GatewayError for anything else wrong with it.
class GatewayChatStream {
public:
    // The text these bytes add to the reply.
    QString feed(const QByteArray &bytes);
    // The whole message. Throws GatewayError when the stream ended before it was complete.
    OllamaMessage finish();

private:
    QString readLine(const QByteArray &line);
    QString readEvent(const QByteArray &data);

    struct PartialCall {
        QString id;
        QString name;
        QString arguments;
        std::optional<JSONValue> extraContent;
    };
    Wire::LineSplitter m_lines;
    QByteArray m_data; // the data lines of the event being read
    bool m_hasData = false;
    std::optional<QString> m_content;
    std::map<qint64, PartialCall> m_calls; // by the deltas' "index"
    qint64 m_lastIndex = -1;
    qsizetype m_argumentBytes = 0;
    bool m_finished = false; // a finish reason came
    bool m_done = false;     // "[DONE]" came
};

// Talks to the OpenAI-compatible AI gateway. Holds no state between requests; the access key
// and the base URL are read from the credentials at every request (the user's key from the
// keyring, else "MizzGatewayAPIKey"; the user's address, else "MizzGatewayBaseURL", else the
// public gateway).
class GatewayClient {
public:
    static inline const QString structuredSuffix =
        QStringLiteral("\nReturn only valid JSON matching the requested schema.");

    // Null arguments mean QtHttpClient::shared(), BundleInfo::main() and credentials made of the
    // bundle's deployment values alone.
    explicit GatewayClient(std::shared_ptr<HttpClient> http = nullptr, BundleInfo *bundle = nullptr,
                           std::shared_ptr<GatewayCredentials> credentials = nullptr);

    QCoro::Task<OllamaMessage> chat(QString model, QList<OllamaMessage> messages, QList<JSONValue::Object> tools);
    // The same request, answered as server-sent events: text goes to `sink` as it arrives. A
    // server that answers whole is read whole.
    QCoro::Task<OllamaMessage> streamChat(QString model, QList<OllamaMessage> messages, QList<JSONValue::Object> tools,
                                          Wire::ChatStreamSink sink);
    // Asks for strict JSON-schema output; when that fails, asks once more without the constraint.
    QCoro::Task<QString> structured(QString model, QString prompt, JSONValue::Object schema);
    // Never fails: absent on any failure.
    QCoro::Task<std::optional<Embedding>> embed(QString model, QString text, CancellationToken cancel = {});

    static JSONValue encodeMessage(const OllamaMessage &message);
    // Throws JSONError when the body is not JSON, GatewayError when it has no message.
    static OllamaMessage decodeChatResponse(const QByteArray &body);

    // Whether the bearer key may be sent to this base URL.
    static bool isSafeBaseURL(const QUrl &url);

    // Tests shorten the per-request timeout.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    // With `onChunk`, a successful reply's body goes there as it arrives.
    QCoro::Task<QByteArray> post(QString path, JSONValue::Object body, CancellationToken cancel = {},
                                 HttpChunkHandler onChunk = {});
    QCoro::Task<OllamaMessage> postChat(JSONValue::Object body);

    std::shared_ptr<HttpClient> m_http;
    std::shared_ptr<GatewayCredentials> m_credentials;
    std::chrono::milliseconds m_timeout;
};
