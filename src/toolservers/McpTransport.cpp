/*
 * Moves JSON-RPC messages between the client and one tool server over one of two carriers.
 * StdioTransport starts the server as a child process in its own process group, writes one compact
 * JSON object per line to its stdin, splits its stdout into lines, parses each one and hands it on
 * through `received`, and keeps a short tail of its stderr lines. HttpTransport POSTs each message
 * as its own detached request; the reply body, plain JSON or server-sent events, is parsed the
 * same way, and the session id the server returns is stored and sent with every later request.
 * StdioTransport reports the end of its process through `closed`; HttpTransport reports a failed
 * request through `requestFailed` with that request's id.
 */
#include "toolservers/McpTransport.h"

#include "platform/HttpClient.h"
#include "toolservers/ToolServerConfig.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <csignal>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <unistd.h>

Q_LOGGING_CATEGORY(lcToolServer, "mizzpet.toolservers")

namespace {
// Each kept standard-error line is cut to this many characters, and the raw bytes gathered for one
// line stop growing once they reach four times this (2000).
constexpr qsizetype maxErrorLineChars = 500;

// Used by both transports: a JSON object becomes one `received`, and a JSON array is treated as a
// batch whose object items are each emitted in order and whose other items are dropped. Anything
// else, malformed JSON included, is only logged with its first 200 bytes.
void emitParsed(McpTransport *transport, const QByteArray &text, const QString &server) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        Q_EMIT transport->received(document.object());
    } else if (error.error == QJsonParseError::NoError && document.isArray()) {
        for (const QJsonValue item : document.array())
            if (item.isObject()) Q_EMIT transport->received(item.toObject());
    } else {
        // Servers print banners and logs on stdout by mistake; that is no reason to drop them.
        qCInfo(lcToolServer).noquote() << server << "wrote a line that is not a protocol message:"
                                       << QString::fromUtf8(text.left(200));
    }
}
} // namespace

// --- stdio ---

StdioTransport::StdioTransport(const ToolServerConfig &config, QObject *parent)
    : McpTransport(parent), m_name(config.name), m_command(config.command), m_args(config.args),
      m_environment(QProcessEnvironment::systemEnvironment()) {
    // Starts from this app's whole environment, and a key from the server's `env` replaces the
    // inherited value of the same name.
    for (auto it = config.env.begin(); it != config.env.end(); ++it) m_environment.insert(it.key(), it.value());
}

StdioTransport::~StdioTransport() {
    // The whole group goes: a launcher such as npx leaves the server itself as a grandchild.
    m_closing = true;
    if (m_process) {
        // Disconnected first, so the `finished` and error handlers, which use `this`, cannot run
        // during or after destruction.
        m_process->disconnect(this);
        signalGroup(SIGKILL);
        // Reaped when it is gone, without waiting here; the application takes what is still
        // there when it ends (the group has been killed, so that is quick).
        if (m_process->state() != QProcess::NotRunning) {
            // Reparented so the QProcess is not deleted as a child of this transport while the
            // process still runs; it deletes itself once `finished` arrives.
            m_process->setParent(QCoreApplication::instance());
            connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
        }
    }
}

void StdioTransport::signalGroup(int signal) {
    // There is nothing to signal before open or once the process is gone.
    if (!m_process || m_process->state() == QProcess::NotRunning) return;
    // The child leads its own group, so its id is the group's, known even before `started`.
    const qint64 group = m_group > 0 ? m_group : m_process->processId();
    // A negative id makes kill signal every process in the group rather than just the child, so
    // grandchildren are reached too.
    if (group > 0) ::kill(pid_t(-group), signal);
}

void StdioTransport::open() {
    m_process = new QProcess(this);
    m_process->setProcessEnvironment(m_environment);
    m_process->setProgram(m_command);
    m_process->setArguments(m_args);
    // The modifier runs in the child after fork and before exec, so these calls affect only the
    // server process.
    m_process->setChildProcessModifier([] {
        // Its own process group, so it and its children can be ended together; and ended
        // with the app if the app dies without a word.
        ::setpgid(0, 0);
#ifdef Q_OS_LINUX
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, &StdioTransport::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, &StdioTransport::readErrors);
    // Kept as the group id so signalGroup and close still have it after QProcess stops reporting
    // an id for an ended process.
    connect(m_process, &QProcess::started, this, [this] { m_group = m_process->processId(); });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failure to start ends the connection here, because crashes and exits arrive
        // through `finished`. m_closing makes sure `closed` is emitted at most once, whichever
        // comes first.
        if (error != QProcess::FailedToStart || m_closing) return;
        m_closing = true;
        Q_EMIT closed(QStringLiteral("%1 could not be started: %2").arg(m_command, m_process->errorString()));
    });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        // Drains what the process wrote just before exiting, so its last replies and error lines
        // are handled before the connection is reported gone.
        readOutput();
        readErrors();
        // After close() or destruction no `closed` follows, as the base class promises.
        if (m_closing) return;
        m_closing = true;
        Q_EMIT closed(status == QProcess::CrashExit ? QStringLiteral("The server crashed.")
                                                    : QStringLiteral("The server exited (code %1).").arg(code));
    });
    m_process->start();
}

void StdioTransport::send(const QJsonObject &message) {
    if (!m_process || m_process->state() == QProcess::NotRunning) return;
    // Compact JSON escapes newlines inside strings, so each message fills exactly one line, and
    // the newline appended below ends it.
    QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact);
    line.append('\n');
    m_process->write(line);
}

void StdioTransport::close() {
    // Runs only once, so later calls and calls after the process has ended by itself do nothing.
    if (!m_process || m_closing) return;
    m_closing = true;
    // Closing stdin gives the server end of input in addition to the SIGTERM sent to its whole
    // group.
    m_process->closeWriteChannel();
    signalGroup(SIGTERM);
    // One that ignores the request is ended for good a moment later.
    QPointer<QProcess> process = m_process;
    const qint64 group = m_group > 0 ? m_group : m_process->processId();
    QTimer::singleShot(2000, m_process, [process, group] {
        if (process && process->state() != QProcess::NotRunning && group > 0) ::kill(pid_t(-group), SIGKILL);
    });
}

void StdioTransport::readOutput() {
    if (!m_process) return;
    // Read in slices so a flood never sits whole in memory.
    while (m_process->bytesAvailable() > 0) {
        const QByteArray chunk = m_process->read(64 * 1024);
        if (chunk.isEmpty()) break;
        qsizetype start = 0;
        while (start < chunk.size()) {
            const qsizetype end = chunk.indexOf('\n', start);
            // The piece runs to the next newline, or to the chunk's end when the line continues in
            // a later chunk. m_line carries that unfinished part across calls.
            const QByteArrayView piece(chunk.constData() + start, (end < 0 ? chunk.size() : end) - start);
            if (!m_skipping) m_line.append(piece);
            // Example: with the 8 MiB limit, a 9 MiB line is dropped as soon as its buffered part
            // passes 8 MiB. The buffer is freed with squeeze, `oversized` is emitted once, and the
            // rest up to the newline is ignored.
            if (!m_skipping && m_line.size() > maxLineBytes) {
                qCWarning(lcToolServer).noquote() << m_name << "sent a line longer than" << maxLineBytes
                                                  << "bytes; it is skipped";
                m_line.clear();
                m_line.squeeze();
                m_skipping = true;
                Q_EMIT oversized();
            }
            // No newline is left in this chunk, so the partial line is kept until more output
            // comes.
            if (end < 0) break;
            // Blank lines are skipped. A line that ends while skipping is discarded and skipping
            // stops, so the next line is read normally.
            if (!m_skipping && !m_line.trimmed().isEmpty()) emitParsed(this, m_line, m_name);
            m_line.clear();
            m_skipping = false;
            start = end + 1;
        }
    }
}

void StdioTransport::readErrors() {
    if (!m_process) return;
    const QByteArray chunk = m_process->readAllStandardError();
    for (qsizetype start = 0; start < chunk.size();) {
        const qsizetype end = chunk.indexOf('\n', start);
        const qsizetype stop = end < 0 ? chunk.size() : end;
        // Bytes past about 2000 in one line are dropped rather than buffered, so a line without
        // end cannot keep growing memory.
        if (m_errorLine.size() < maxErrorLineChars * 4) m_errorLine.append(chunk.mid(start, stop - start));
        if (end < 0) break;
        // The line is decoded, trimmed and cut to 500 characters, and blank lines are not kept.
        const QString line = QString::fromUtf8(m_errorLine).trimmed().left(maxErrorLineChars);
        m_errorLine.clear();
        if (!line.isEmpty()) {
            m_errorTail.append(line);
            // At most keptErrorLines (20) lines stay, and the oldest is dropped first.
            if (m_errorTail.size() > keptErrorLines) m_errorTail.removeFirst();
        }
        start = end + 1;
    }
}

// --- streamable HTTP ---

namespace {
// Reads server-sent events as they arrive and hands on each event's data.
class EventStreamReader {
public:
    explicit EventStreamReader(std::function<void(const QByteArray &)> onData) : m_onData(std::move(onData)) {}
    // Lines may be split across chunks, so m_buffer keeps the unfinished end until its newline
    // comes.
    void feed(const QByteArray &chunk) {
        m_buffer.append(chunk);
        qsizetype end;
        while ((end = m_buffer.indexOf('\n')) >= 0) {
            QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 1);
            if (line.endsWith('\r')) line.chop(1);
            // A blank line ends an event, and the data lines gathered since the last one go out as
            // one message. Other fields, such as event or id, are ignored.
            if (line.isEmpty()) {
                if (!m_data.isEmpty()) m_onData(std::exchange(m_data, {}));
            } else if (line.startsWith("data:")) {
                QByteArray value = line.mid(5);
                if (value.startsWith(' ')) value.remove(0, 1);
                // Several data lines of one event are joined with newlines: "data: a" followed by
                // "data: b" delivers "a" and "b" on two lines.
                if (!m_data.isEmpty()) m_data.append('\n');
                m_data.append(value);
            }
        }
    }
    void finish() {
        // Delivers an event whose closing blank line never came before the stream ended.
        if (!m_data.isEmpty()) m_onData(std::exchange(m_data, {}));
    }

private:
    std::function<void(const QByteArray &)> m_onData;
    QByteArray m_buffer;
    QByteArray m_data;
};

// Runs one POST detached from the caller. Nothing awaits it, so it reaches back only through the
// guarded pointer, which is null once the transport is destroyed.
QCoro::Task<> post(QPointer<HttpTransport> transport, std::shared_ptr<HttpClient> http, HttpRequest request,
                   QJsonValue id, CancellationToken cancel, QString name) {
    auto deliver = [transport, name](const QByteArray &text) {
        if (transport) emitParsed(transport.data(), text, name);
    };
    EventStreamReader events(deliver);
    QByteArray json;
    QString failure;
    try {
        // Named: GCC 12 destroys some temporaries of a co_await expression twice.
        HttpChunkHandler onChunk = [&events, &json, transport](const HttpResponse &head, const QByteArray &chunk) {
                // The session is known before any message of the reply is read.
                if (const QByteArray session = head.header("Mcp-Session-Id"); !session.isEmpty() && transport)
                    transport->setSession(session);
                // The reply's content type decides how each chunk is handled: an event stream is
                // parsed as it arrives, and any other body is gathered and parsed once the reply
                // is complete.
                if (head.contentType == "text/event-stream")
                    events.feed(chunk);
                else
                    json.append(chunk);
                return true;
            };
        QCoro::Task<HttpResponse> streaming = http->stream(std::move(request), std::move(onChunk), cancel);
        const HttpResponse response = co_await std::move(streaming);
        // If the transport was destroyed during the request, nothing is delivered and no failure
        // is reported.
        if (!transport) co_return;
        // The final head is read again, which covers a reply that had no body chunks.
        if (const QByteArray session = response.header("Mcp-Session-Id"); !session.isEmpty())
            transport->setSession(session);
        events.finish();
        // A plain JSON body is delivered even with an error status, so a JSON-RPC error sent with
        // it still reaches the client.
        if (!json.trimmed().isEmpty()) deliver(json);
        if (response.statusCode >= 200 && response.statusCode <= 299) co_return;
        failure = response.statusCode == 404 ? QStringLiteral("The server ended the session (HTTP 404).")
                                             : QStringLiteral("The server answered HTTP %1.").arg(response.statusCode);
    } catch (const MizzError &error) {
        failure = error.description();
    }
    // Only numeric ids get a failure, so notifications, which have none, stay silent. A post
    // cancelled by close or destruction is silent as well.
    if (transport && id.isDouble() && !cancel.isCancelled()) Q_EMIT transport->requestFailed(qint64(id.toDouble()), failure);
}
} // namespace

HttpTransport::HttpTransport(QUrl url, std::shared_ptr<HttpClient> http, QObject *parent)
    : McpTransport(parent), m_url(std::move(url)), m_http(std::move(http)) {}

// Cancels every POST still running, so none of them goes on working after this transport is gone.
HttpTransport::~HttpTransport() { m_closing.cancel(); }

void HttpTransport::send(const QJsonObject &message) {
    HttpRequest request;
    request.url = m_url;
    request.method = "POST";
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json, text/event-stream"}};
    if (!m_session.isEmpty()) request.headers.append({"Mcp-Session-Id", m_session});
    if (!m_version.isEmpty()) request.headers.append({"MCP-Protocol-Version", m_version});
    request.body = QJsonDocument(message).toJson(QJsonDocument::Compact);
    request.timeout = std::chrono::minutes(10); // the client's own limit applies per call
    request.followRedirects = false;
    request.maxReplyBytes = maxReplyBytes;
    // The id is taken only for messages with a method. A reply to the server's own request carries
    // an id but no method, so a failure to send it is not reported against that id.
    const QJsonValue id = message.contains(QLatin1String("method")) ? message.value(QLatin1String("id")) : QJsonValue();
    // Not awaited: send returns at once, and replies arrive later through `received`. The host
    // name labels the log lines.
    post(this, m_http, std::move(request), id, m_closing, m_url.host());
}

void HttpTransport::close() {
    // Posts in flight hold the cancelled token, and later sends are given the new one.
    m_closing.cancel();
    m_closing = CancellationToken();
    if (m_session.isEmpty()) return;
    // Tells the server the session is over; nobody waits for the answer.
    HttpRequest request;
    request.url = m_url;
    request.method = "DELETE";
    request.headers = {{"Mcp-Session-Id", m_session}};
    request.timeout = std::chrono::seconds(5);
    // Cleared so later requests go without the old session and a second close sends no DELETE.
    m_session.clear();
    // A detached coroutine whose errors are swallowed, since nobody is told the outcome.
    [](std::shared_ptr<HttpClient> http, HttpRequest request) -> QCoro::Task<> {
        try {
            QCoro::Task<HttpResponse> sending = http->send(std::move(request));
            co_await std::move(sending);
        } catch (const MizzError &) {
        }
    }(m_http, std::move(request));
}
