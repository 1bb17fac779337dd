#include "providers/Wire.h"

#include <QStringDecoder>
#include <cmath>
#include <limits>

QUrl Wire::appendingPath(const QUrl &base, const QString &path) {
    QString joined = base.path(QUrl::FullyEncoded);
    while (joined.endsWith(QLatin1Char('/'))) joined.chop(1);
    joined += QLatin1Char('/') + path;
    QUrl url = base;
    url.setPath(joined, QUrl::TolerantMode);
    return url;
}

std::optional<QString> Wire::utf8Text(const QByteArray &bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

HttpRequest Wire::jsonPost(const QUrl &url, const JSONValue::Object &body, std::chrono::milliseconds timeout) {
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}};
    request.body = JSONValue(body).toJson();
    request.timeout = timeout;
    return request;
}

std::optional<Embedding> Wire::embeddingFrom(const JSONValue &vector) {
    if (!vector.isArray()) return std::nullopt;
    Embedding values;
    values.reserve(vector.asArray().size());
    for (const JSONValue &number : vector.asArray()) {
        if (!number.isNumber() || std::abs(number.asNumber()) > std::numeric_limits<float>::max()) return std::nullopt;
        values.append(float(number.asNumber()));
    }
    return values;
}
