/*
 * Sends a recording to a speech-to-text endpoint and returns the text that comes back.
 * `transcribe` picks the target: the configured endpoint with no key, or, when none is set, the
 * gateway's base address with its API key, loaded on first use. It then builds a multipart POST to
 * the base path plus "/audio/transcriptions" and sends it through the HttpClient. Each failure
 * becomes a TranscriptionError whose message is meant for the user: a missing key, a bad address,
 * a timeout, a reply that is too large or unreadable, an unreachable host or a status outside 2xx.
 */
#include "voice/TranscriptionClient.h"

#include "config/GatewayCredentials.h"
#include "platform/HttpClient.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <optional>

namespace {
// The key may only travel over https, or plain http to this computer.
bool mayCarryKey(const QUrl &url) {
    // The scheme is compared lowercased; any scheme other than http or https is refused.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    if (scheme != QLatin1String("http")) return false;
    if (url.host().toLower() == QLatin1String("localhost")) return true;
    const QHostAddress address(url.host());
    return !address.isNull() && address.isLoopback();
}

QUrl transcriptionsURL(const QUrl &base) {
    QString path = base.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    QUrl url = base;
    url.setPath(path + QStringLiteral("/audio/transcriptions"));
    return url;
}

} // namespace

// 401 and 403 mean the key was refused and 413 that the audio was too large; any other status is
// reported by its number.
TranscriptionError TranscriptionClient::answered(int status) {
    switch (status) {
    case 401:
    case 403:
        return TranscriptionError(tr("The speech service refused the key. Check it in Settings."));
    case 413:
        return TranscriptionError(tr("That was too long for the speech service. Try a shorter message."));
    default:
        return TranscriptionError(
            tr("The speech service answered with error %1.")
                .arg(status));
    }
}
TranscriptionClient::TranscriptionClient(std::shared_ptr<GatewayCredentials> credentials,
                                         std::shared_ptr<HttpClient> http)
    : m_credentials(std::move(credentials)), m_http(http ? std::move(http) : QtHttpClient::shared()) {}

// The file part comes before the model part. Each part opens with "--" and the boundary, the body
// closes with the boundary followed by "--", and every line ends in CRLF as multipart requires.
QByteArray TranscriptionClient::formBody(const QByteArray &boundary, const QByteArray &wav, const QString &model) {
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"speech.wav\"\r\n";
    body += "Content-Type: audio/wav\r\n\r\n";
    body += wav;
    body += "\r\n--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"model\"\r\n\r\n";
    body += model.toUtf8();
    body += "\r\n--" + boundary + "--\r\n";
    return body;
}

QCoro::Task<QString> TranscriptionClient::transcribe(QByteArray wav, QString endpoint, QString model) {
    // The shared pointers and the timeout are copied before the first suspension, so the rest of
    // the coroutine does not read them through `this`.
    auto credentials = m_credentials;
    auto http = m_http;
    const std::chrono::milliseconds timeout = m_timeout;

    std::optional<QString> key;
    // A configured endpoint is parsed strictly and carries no key, so the scheme check below
    // applies only to the gateway.
    QUrl base(endpoint.trimmed(), QUrl::StrictMode);
    if (endpoint.trimmed().isEmpty()) {
        if (!credentials->isLoaded()) co_await credentials->load();
        key = credentials->apiKey();
        // An absent key and an empty key are refused alike.
        if (!key || key->isEmpty())
            throw TranscriptionError(tr("There is no gateway key for speech. Add one in Settings, or choose a "
                                         "speech endpoint."));
        base = QUrl(credentials->baseURL(), QUrl::StrictMode);
        if (!mayCarryKey(base))
            throw TranscriptionError(tr("The gateway address must start with https:// to carry the key."));
    }
    // This holds for both routes: an address without a host is refused.
    if (!base.isValid() || base.host().isEmpty())
        throw TranscriptionError(tr("The speech endpoint is not a web address. Check it in Settings."));

    // A fresh random boundary is made for each request; `formBody` requires that it not occur in
    // the audio.
    const QByteArray boundary = "mizzpet-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    HttpRequest request;
    request.url = transcriptionsURL(base);
    request.method = "POST";
    request.timeout = timeout;
    request.headers.append({QByteArray("Content-Type"), "multipart/form-data; boundary=" + boundary});
    request.headers.append({QByteArray("Accept"), QByteArray("application/json")});
    if (key) {
        request.headers.append({QByteArray("Authorization"), "Bearer " + key->toUtf8()});
        // Qt copies the Authorization header onto a redirected request, whatever its new origin.
        request.followRedirects = false;
    }
    request.body = formBody(boundary, wav, model);
    // The reply is capped at 1 MiB; a larger one raises ReplyTooLargeError and is reported as
    // unreadable.
    request.maxReplyBytes = 1024 * 1024;

    HttpResponse response;
    try {
        response = co_await http->send(request);
    } catch (const RequestTimeoutError &) {
        throw TranscriptionError(tr("The speech service did not answer in time."));
    } catch (const ReplyTooLargeError &) {
        throw TranscriptionError(tr("The speech service’s reply could not be read."));
    } catch (const TransportError &) {
        // Only the host is named in the message, never the full address.
        throw TranscriptionError(
            tr("The speech service at %1 cannot be reached.")
                .arg(base.host()));
    }
    if (response.statusCode < 200 || response.statusCode > 299) throw answered(response.statusCode);

    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(response.body, &error);
    // The answer must be a JSON object whose "text" is a string. An empty result is returned as it
    // is, and SpeechInput reports it as nothing heard.
    const QJsonValue text = json.isObject() ? json.object().value(QStringLiteral("text")) : QJsonValue();
    if (error.error != QJsonParseError::NoError || !text.isString())
        throw TranscriptionError(tr("The speech service’s reply could not be read."));
    co_return text.toString().trimmed();
}
