/*
 * Implements the HTTP client on top of a QNetworkAccessManager. Both `send` and the streaming
 * override go through `run`. `run` builds a QNetworkRequest that bypasses the cache, keeps no
 * cookies and asks for an unencoded body. It then starts the request and awaits its finish while
 * watching for cancellation, an oversized reply and, when a chunk handler is given, passing each
 * piece of a 2xx body to it. The base class's `stream` is built on `send` instead. The
 * process-wide client lives in a ServiceSlot and is created on first use.
 */
#include "platform/HttpClient.h"
#include "platform/ServiceSlot.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>

using HttpClientSlot = ServiceSlot<HttpClient, QtHttpClient>;

QtHttpClient::QtHttpClient() : m_manager(std::make_unique<QNetworkAccessManager>()) {
    // Nothing is cached or kept on disk; cookies stay in memory for this run only.
    m_manager->setCache(nullptr);
    // Redirects are followed except from HTTPS to HTTP; `run` switches them off per request when
    // `followRedirects` is false.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpClient::~QtHttpClient() = default;

std::shared_ptr<HttpClient> QtHttpClient::shared() { return HttpClientSlot::get(); }

void QtHttpClient::setShared(std::shared_ptr<HttpClient> client) { HttpClientSlot::set(std::move(client)); }

// The whole body is already read, so the handler's return value has nothing left to stop. The body
// is moved out, so a 2xx response comes back empty while any other status keeps its body.
QCoro::Task<HttpResponse> HttpClient::stream(HttpRequest request, HttpChunkHandler onChunk, CancellationToken cancel) {
    HttpResponse response = co_await send(std::move(request), cancel);
    if (response.statusCode >= 200 && response.statusCode <= 299) {
        const QByteArray body = std::exchange(response.body, QByteArray());
        if (!body.isEmpty()) onChunk(response, body);
    }
    co_return response;
}

QCoro::Task<HttpResponse> QtHttpClient::send(HttpRequest request, CancellationToken cancel) {
    return run(std::move(request), {}, std::move(cancel));
}

QCoro::Task<HttpResponse> QtHttpClient::stream(HttpRequest request, HttpChunkHandler onChunk,
                                               CancellationToken cancel) {
    return run(std::move(request), std::move(onChunk), std::move(cancel));
}

// Returns the first header matching case-insensitively; an absent header and an empty one both
// give an empty array.
QByteArray HttpResponse::header(const QByteArray &name) const {
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

namespace {
// Keeps only the media type, lower case: "Application/JSON; charset=utf-8" becomes
// "application/json".
QByteArray mediaType(const QNetworkReply &reply) {
    QByteArray header = reply.rawHeader("Content-Type");
    if (const qsizetype parameters = header.indexOf(';'); parameters >= 0) header.truncate(parameters);
    return header.trimmed().toLower();
}
} // namespace

QCoro::Task<HttpResponse> QtHttpClient::run(HttpRequest request, HttpChunkHandler onChunk, CancellationToken cancel) {
    // Nothing is sent for a token that is already cancelled.
    if (cancel.isCancelled()) throw TransportError(QStringLiteral("The request was cancelled."));

    QNetworkRequest req(request.url);
    for (const auto &[name, value] : request.headers) req.setRawHeader(name, value);
    // Bodies arrive as sent: a compressed one would slip past the size cap and expand in memory.
    if (!req.hasRawHeader("Accept-Encoding")) req.setRawHeader("Accept-Encoding", "identity");
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The transfer timeout is Qt's idle timeout: no bytes for this long ends the request.
    const auto idle = std::min(request.timeout, idleTimeout);
    req.setTransferTimeout(int(idle.count()));
    if (request.revalidateWithServer) req.setRawHeader("Cache-Control", "no-cache");
    if (!request.followRedirects)
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // The unique_ptr deletes the reply when the coroutine ends, whether it returns or throws.
    std::unique_ptr<QNetworkReply> reply;
    if (request.method == "GET")
        reply.reset(m_manager->get(req));
    else
        reply.reset(m_manager->sendCustomRequest(req, request.method, request.body));

    bool tooLarge = false;
    // A request cap of 1 MiB stays 1 MiB, 0 becomes 64 MiB, and 100 MiB is lowered to 64 MiB.
    const qint64 cap = request.maxReplyBytes > 0 ? std::min(request.maxReplyBytes, maxReplyBytes) : maxReplyBytes;
    // The lambdas below check the QPointer, so they do nothing once the reply is gone.
    QPointer<QNetworkReply> guard(reply.get());
    // Aborting finishes the reply, which wakes the wait below; the callback is removed once the
    // reply finishes.
    const auto cancelId = cancel.onCancel([guard] {
        if (guard) guard->abort();
    });
    // A declared length over the cap ends the request before its body is read.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&tooLarge, guard, cap](qint64 received, qint64 total) {
                         // `total` is the declared length and -1 when unknown, so only `received`
                         // trips the cap for an unsized body.
                         if ((received > cap || total > cap) && guard) {
                             tooLarge = true;
                             guard->abort();
                         }
                     });

    // A successful reply's body goes to the handler as it comes; the cap counts what was read.
    HttpResponse head;
    bool streaming = false;
    bool handlerStopped = false;
    qint64 delivered = 0;
    const auto deliver = [&, guard] {
        if (!guard || handlerStopped || tooLarge) return;
        // The first call fills in the status, type and headers; only a 2xx status turns streaming
        // on.
        if (head.statusCode == 0) {
            head.statusCode = guard->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            head.contentType = mediaType(*guard);
            head.headers = guard->rawHeaderPairs();
            streaming = head.statusCode >= 200 && head.statusCode <= 299;
        }
        if (!streaming) return; // an error body is read whole at the end
        const QByteArray chunk = guard->readAll();
        if (chunk.isEmpty()) return;
        delivered += chunk.size();
        // With a 1 MiB cap and 600 KiB chunks, the second chunk makes 1200 KiB and aborts without
        // reaching the handler.
        if (delivered > cap) {
            tooLarge = true;
            guard->abort();
        } else if (!onChunk(head, chunk)) {
            handlerStopped = true;
            guard->abort();
        }
    };
    if (onChunk) QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), deliver);

    // Every abort above, from cancellation, the cap or the handler, also ends this wait.
    co_await qCoro(reply.get()).waitForFinished();
    cancel.remove(cancelId);

    // Cancellation is checked first, so a cancelled request throws this even if it was also too
    // large.
    if (cancel.isCancelled()) throw TransportError(QStringLiteral("The request was cancelled."));
    // Bytes still buffered when the reply finished are delivered in one last call.
    if (onChunk && !tooLarge && !handlerStopped && reply->bytesAvailable() > 0) deliver();
    if (tooLarge)
        throw ReplyTooLargeError(QStringLiteral("The server’s reply was larger than %1 MiB.").arg(cap / (1024 * 1024)));

    // `head` carries the status, type and headers gathered on the first delivery, with no body.
    if (handlerStopped) co_return head;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A connection lost or timed out after the headers leaves the body incomplete.
    const bool cutShort =
        reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
    if (!status.isValid() || cutShort) {
        // With cancellation, the cap and the handler already handled above, an aborted reply here
        // comes from the transfer timeout.
        if (reply->error() == QNetworkReply::OperationCanceledError)
            throw RequestTimeoutError(QStringLiteral("The request timed out."));
        throw TransportError(reply->errorString());
    }
    HttpResponse response;
    response.statusCode = status.toInt();
    response.contentType = mediaType(*reply);
    response.headers = reply->rawHeaderPairs();
    // A streamed body has already gone to the handler. `send` never connects `deliver`, so its
    // body is always read whole here, limited by the cap check above.
    if (!streaming) response.body = reply->readAll();
    co_return response;
}
