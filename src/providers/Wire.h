#pragma once

#include "model/Embedding.h"
#include "model/JSONValue.h"
#include "platform/HttpClient.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>

// Small helpers both model clients share.
namespace Wire {

// Appends `path` ("api/chat") to the base URL's path with exactly one "/" between them; a
// base that already has a path keeps it.
QUrl appendingPath(const QUrl &base, const QString &path);

// The bytes as text, or nothing when they are not valid UTF-8.
std::optional<QString> utf8Text(const QByteArray &bytes);

// A JSON POST. Throws JSONError when the body cannot be written.
HttpRequest jsonPost(const QUrl &url, const JSONValue::Object &body, std::chrono::milliseconds timeout);

// A JSON array of numbers as an embedding; nothing when an element is not a number or is
// beyond what a 32-bit float can hold (it would poison every similarity).
std::optional<Embedding> embeddingFrom(const JSONValue &vector);

// Model requests time out after 60 seconds without progress.
inline constexpr std::chrono::milliseconds postTimeout{60'000};

// What a model server's reply may hold. Beyond these it is refused with a clear error: a
// hostile or broken server costs a bounded moment and a bounded amount of memory.
inline constexpr qint64 maxReplyBytes = 16LL * 1024 * 1024;
inline constexpr qsizetype maxTextLength = 4 * 1024 * 1024; // UTF-16 units of a reply's text
inline constexpr qsizetype maxArgumentBytes = 64 * 1024;    // per tool call, as JSON text
inline constexpr qsizetype maxToolCalls = 256;

// Why the body is not decoded, or nothing. A decoded JSON value takes far more memory than
// its text (`[]` is two bytes), so a body holding more values than a small share of its
// length is refused before decoding.
std::optional<QString> decodingRefusal(const QByteArray &body);
// Why a reply message with this content and tool-call list is refused, or nothing.
std::optional<QString> messageRefusal(const JSONValue &content, const JSONValue &toolCalls);
// The refusal for a tool call whose arguments are longer than maxArgumentBytes.
QString argumentsRefusal();
// A server's error text as shown to the user: a huge one is cut.
QString errorDetail(const QString &text);

// The error a model server answered with: Ollama's {"error": "…"}, the OpenAI-compatible
// {"error": {"message": "…", "type": …, "code": …}}, or either as a list's first element
// (Google's gateways).
struct ServerError {
    QString message; // trimmed, never empty; not yet cut (see errorDetail)
    QString code;    // empty when absent or not text
    QString type;
};
// The model a request body names, or nothing: an error reply may not name it.
QString modelOf(const JSONValue::Object &body);
// Nothing when the reply carries no error with a message.
std::optional<ServerError> serverError(const JSONValue &reply);
std::optional<ServerError> serverError(const QByteArray &body);

// Why a streamed reply failed once part of it had come: the server was reached, so a connection
// lost midway and a body that simply stops are the same fault.
inline const QString cutShortDetail = QStringLiteral("The reply ended before it was complete.");

// `onChunk`, noting in `received` (which must outlive the request) that a piece arrived.
inline HttpChunkHandler noticingArrival(HttpChunkHandler onChunk, bool &received) {
    return [onChunk = std::move(onChunk), &received](const HttpResponse &head, const QByteArray &chunk) {
        received = true;
        return onChunk(head, chunk);
    };
}

// Where a streamed chat reply goes while it arrives: `onText` gets each piece of the reply's
// text; cancelling ends the request.
struct ChatStreamSink {
    std::function<void(const QString &text)> onText;
    CancellationToken cancel;
};

// A chat reply asked for as a stream: while the server streams with `contentType`, each piece
// goes through `Stream` and its text to `onText`; a server that ignores "stream" answers with
// one body, which is kept whole.
template <typename Stream> class StreamedReply {
public:
    StreamedReply(QByteArray contentType, std::function<void(const QString &)> onText)
        : m_contentType(std::move(contentType)), m_onText(std::move(onText)) {}

    // For HttpClient: a piece that cannot be read stops the reply (finish() throws its error).
    HttpChunkHandler handler() {
        return [this](const HttpResponse &head, const QByteArray &chunk) {
            try {
                if (head.contentType != m_contentType) {
                    m_whole += chunk;
                    return true;
                }
                if (!m_stream) m_stream.emplace();
                const QString text = m_stream->feed(chunk);
                if (!text.isEmpty() && m_onText) m_onText(text);
                return true;
            } catch (...) {
                m_failure = std::current_exception();
                return false;
            }
        };
    }

    // The streamed message; nullopt when the reply came whole (see whole()).
    auto finish() -> std::optional<decltype(std::declval<Stream &>().finish())> {
        if (m_failure) std::rethrow_exception(m_failure);
        if (m_stream) return m_stream->finish();
        return std::nullopt;
    }
    const QByteArray &whole() const { return m_whole; }

private:
    QByteArray m_contentType;
    std::function<void(const QString &)> m_onText;
    std::optional<Stream> m_stream;
    QByteArray m_whole;
    std::exception_ptr m_failure;
};

// Splits arriving bytes into complete lines ("\n", a trailing "\r" dropped); the rest waits
// for more. A line never grows beyond maxReplyBytes.
class LineSplitter {
public:
    // Throws JSONError when a line is longer than a reply may be.
    QList<QByteArray> feed(const QByteArray &bytes);
    // What is left after the last line break.
    QByteArray rest() const { return m_pending; }

private:
    QByteArray m_pending;
};

} // namespace Wire
