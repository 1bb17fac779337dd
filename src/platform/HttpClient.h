#pragma once

#include "model/MizzError.h"
#include "platform/Cancellation.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{60'000};
    bool revalidateWithServer = false; // never answer from a cache
    // Off for requests that carry a credential: Qt would forward it to the redirect target.
    bool followRedirects = true;
    // Replies with a longer body are refused (ReplyTooLargeError); 0 keeps the client's own cap.
    qint64 maxReplyBytes = 0;
};

struct HttpResponse {
    int statusCode = 0;
    QByteArray body;
    QByteArray contentType; // the media type alone, lower case ("application/x-ndjson")
    QList<QPair<QByteArray, QByteArray>> headers; // as received
    QByteArray header(const QByteArray &name) const;
};

// Receives a successful (2xx) reply's body piece by piece as it arrives; `head` holds the
// status and content type. Returning false ends the request at once.
using HttpChunkHandler = std::function<bool(const HttpResponse &head, const QByteArray &chunk)>;

// The reply's body was longer than the request allowed; nothing of it is kept.
class ReplyTooLargeError : public TransportError {
public:
    using TransportError::TransportError;
};

// No reply came within the request's timeout.
class RequestTimeoutError : public TransportError {
public:
    using TransportError::TransportError;
};

// Ephemeral HTTP: no stored cookies, cache or credentials. `send` throws TransportError
// when no HTTP reply arrives (refused, timeout, cancelled, reply too large).
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request, CancellationToken cancel = {}) = 0;
    // Like `send`, but a 2xx body goes to `onChunk` as it arrives instead of into the
    // response; other statuses keep their body in the response. The size cap counts every
    // byte received. This default delivers the whole body as one piece.
    virtual QCoro::Task<HttpResponse> stream(HttpRequest request, HttpChunkHandler onChunk,
                                             CancellationToken cancel = {});
};

class QNetworkAccessManager;

class QtHttpClient : public HttpClient {
public:
    // Replies larger than this are refused: nothing a server sends may exhaust memory.
    static constexpr qint64 maxReplyBytes = 64LL * 1024 * 1024;
    static constexpr std::chrono::milliseconds idleTimeout{180'000};

    QtHttpClient();
    ~QtHttpClient() override;
    QCoro::Task<HttpResponse> send(HttpRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<HttpResponse> stream(HttpRequest request, HttpChunkHandler onChunk,
                                     CancellationToken cancel = {}) override;

    // The process-wide client that product code uses unless a test injects another.
    static std::shared_ptr<HttpClient> shared();
    static void setShared(std::shared_ptr<HttpClient> client);

private:
    QCoro::Task<HttpResponse> run(HttpRequest request, HttpChunkHandler onChunk, CancellationToken cancel);

    std::unique_ptr<QNetworkAccessManager> m_manager;
};
