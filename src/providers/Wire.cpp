/*
 * Shared request and reply helpers for the model clients: joining URL paths, strict UTF-8
 * decoding, building JSON POSTs, checking embeddings, limits checked on a reply before and after
 * decoding, pulling out a server's error, and splitting a streamed reply into lines.
 * decodingRefusal runs before any JSONValue::fromJson in this file, so a body that is oversized or
 * dense with values is turned away without being decoded.
 */
#include "providers/Wire.h"

#include <QStringDecoder>
#include <cmath>
#include <limits>

QUrl Wire::appendingPath(const QUrl &base, const QString &path) {
    // Trailing slashes are dropped so exactly one separates the parts: base path "/v1/" and
    // "api/chat" give "/v1/api/chat", and an empty base path gives "/api/chat". The path is read
    // encoded and set tolerantly, so existing percent escapes survive.
    QString joined = base.path(QUrl::FullyEncoded);
    while (joined.endsWith(QLatin1Char('/'))) joined.chop(1);
    joined += QLatin1Char('/') + path;
    QUrl url = base;
    url.setPath(joined, QUrl::TolerantMode);
    return url;
}

std::optional<QString> Wire::utf8Text(const QByteArray &bytes) {
    // Stateless: a multi-byte sequence cut off at the end is reported as an error and not held
    // back waiting for more bytes.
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
    request.maxReplyBytes = maxReplyBytes;
    return request;
}

std::optional<Embedding> Wire::embeddingFrom(const JSONValue &vector) {
    if (!vector.isArray()) return std::nullopt;
    Embedding values;
    values.reserve(vector.asArray().size());
    for (const JSONValue &number : vector.asArray()) {
        // The range is checked before narrowing to float, because a value such as 1e39 would
        // otherwise become infinity.
        if (!number.isNumber() || std::abs(number.asNumber()) > std::numeric_limits<float>::max()) return std::nullopt;
        values.append(float(number.asNumber()));
    }
    return values;
}

std::optional<QString> Wire::decodingRefusal(const QByteArray &body) {
    // The size check comes first, so the scan below never walks more than maxReplyBytes.
    if (body.size() > maxReplyBytes)
        return QStringLiteral("The reply is larger than %1 MiB.").arg(maxReplyBytes / (1024 * 1024));
    // Every value but a document's first starts after a "[", "{", "," or ":" outside strings.
    const qsizetype budget = 16'384 + body.size() / 16;
    qsizetype values = 0;
    bool inString = false;
    const char *data = body.constData();
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = data[i];
        if (inString) {
            // A backslash skips the byte after it, so an escaped quote does not end the string.
            // Commas and colons inside strings are never counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{' || c == ',' || c == ':') {
            if (++values > budget) return QStringLiteral("The reply holds too many values to read.");
        }
    }
    return std::nullopt;
}

std::optional<QString> Wire::messageRefusal(const JSONValue &content, const JSONValue &toolCalls) {
    // The text limit is measured in UTF-16 units, QString's own size.
    if (content.isString() && content.asString().size() > maxTextLength)
        return QStringLiteral("The reply’s text is longer than %1 characters.").arg(maxTextLength);
    if (toolCalls.isArray() && toolCalls.asArray().size() > maxToolCalls)
        return QStringLiteral("The reply asks for %1 tool calls; at most %2 are read.")
            .arg(toolCalls.asArray().size())
            .arg(maxToolCalls);
    return std::nullopt;
}

QString Wire::argumentsRefusal() {
    return QStringLiteral("A tool call’s arguments are longer than %1 KiB.").arg(maxArgumentBytes / 1024);
}

QString Wire::errorDetail(const QString &text) {
    constexpr qsizetype maxLength = 4096;
    if (text.size() <= maxLength) return text;
    qsizetype cut = maxLength;
    // A high surrogate is not kept as the last unit, so a surrogate pair is never split: a
    // 5000-unit text keeps 4095 or 4096 units, followed by "…".
    if (text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut) + QStringLiteral("…");
}

QString Wire::modelOf(const JSONValue::Object &body) {
    const JSONValue model = body.value(QStringLiteral("model"));
    return model.isString() ? model.asString() : QString();
}

std::optional<Wire::ServerError> Wire::serverError(const JSONValue &reply) {
    // An empty list falls back to the list itself, which is not an object, so it gives nothing.
    const JSONValue &object = reply.isArray() && !reply.asArray().isEmpty() ? reply.asArray().first() : reply;
    if (!object.isObject()) return std::nullopt;
    const JSONValue error = object.asObject().value(QStringLiteral("error"));
    // Gives an empty string when `error` is a plain string or when a field is absent or not text;
    // this leaves code and type empty for Ollama-style errors.
    const auto text = [&](const QString &field) {
        const JSONValue value = error.isObject() ? error.asObject().value(field) : JSONValue();
        return value.isString() ? value.asString() : QString();
    };
    const QString message = (error.isString() ? error.asString() : text(QStringLiteral("message"))).trimmed();
    // A message of only whitespace counts as no error.
    if (message.isEmpty()) return std::nullopt;
    return ServerError{message, text(QStringLiteral("code")), text(QStringLiteral("type"))};
}

std::optional<Wire::ServerError> Wire::serverError(const QByteArray &body) {
    // Refused or unparseable bodies give nothing, so a caller cannot tell them apart from a reply
    // without an error.
    if (decodingRefusal(body)) return std::nullopt;
    try {
        return serverError(JSONValue::fromJson(body));
    } catch (const JSONError &) {
        return std::nullopt;
    }
}

// Bytes after the last "\n" wait in m_pending: feeding "a\r\nb" gives ["a"] and leaves "b";
// feeding "c\n" next gives ["bc"].
QList<QByteArray> Wire::LineSplitter::feed(const QByteArray &bytes) {
    m_pending += bytes;
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n', from)) {
        QByteArray line = m_pending.mid(from, end - from);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(std::move(line));
        from = end + 1;
    }
    // The used lines are removed once, after the loop, and not one by one, so the buffer is
    // shifted only once per call.
    m_pending.remove(0, from);
    // Only the unfinished remainder is checked, so this throws when one line keeps growing past
    // the limit over several chunks.
    if (m_pending.size() > maxReplyBytes)
        throw JSONError(QStringLiteral("The reply is larger than %1 MiB.").arg(maxReplyBytes / (1024 * 1024)));
    return lines;
}
