/*
 * Speaks JSON-RPC 2.0 to an MCP server over a transport. Each request takes a fresh numeric id and
 * parks its coroutine's resume callback in m_pending until handle sees the matching reply, a
 * timeout or cancellation abandons it, or a transport failure fails it. initialize must run first:
 * it opens the transport, settles on a protocol version from knownVersions and sends the
 * initialized notification, and request throws while the client is not open. Requests from the
 * server itself get an answer only for ping.
 */
#include "toolservers/McpClient.h"

#include "platform/Awaitable.h"
#include "platform/Clock.h"
#include "toolservers/McpTransport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>

namespace {
const QString jsonrpc = QStringLiteral("jsonrpc");
const QString twoPointZero = QStringLiteral("2.0");

// expired runs only when the sleep returns true; request cancels stop once its reply has arrived.
QCoro::Task<> expireAfter(Clock *clock, std::chrono::milliseconds limit, CancellationToken stop,
                          std::function<void()> expired) {
    // Named: GCC 12 destroys some temporaries of a co_await expression twice.
    QCoro::Task<bool> sleeping = clock->sleep(limit, std::move(stop));
    const bool ranOut = co_await std::move(sleeping);
    if (ranOut) expired();
}
} // namespace

// The list runs newest first: initialize offers the first entry, and the server's answer must be
// one of them.
const QStringList &McpClient::knownVersions() {
    static const QStringList versions{QStringLiteral("2025-11-25"), QStringLiteral("2025-06-18"),
                                      QStringLiteral("2025-03-26"), QStringLiteral("2024-11-05")};
    return versions;
}

McpClient::McpClient(std::unique_ptr<McpTransport> transport, Clock *clock, QObject *parent)
    : QObject(parent), m_transport(std::move(transport)), m_clock(clock) {
    connect(m_transport.get(), &McpTransport::received, this, &McpClient::handle);
    connect(m_transport.get(), &McpTransport::oversized, this,
            [this] { failAll(QStringLiteral("The server sent a message larger than 8 MiB; it was skipped.")); });
    connect(m_transport.get(), &McpTransport::requestFailed, this,
            [this](qint64 id, const QString &reason) { finish(id, Outcome{{}, reason}); });
    connect(m_transport.get(), &McpTransport::closed, this, [this](const QString &reason) {
        m_open = false;
        failAll(reason);
        Q_EMIT closed(reason);
    });
}

// Disconnecting first keeps transport signals from reaching an object being destroyed; pending
// requests are then resumed with an error.
McpClient::~McpClient() {
    m_transport->disconnect(this);
    failAll(QStringLiteral("The connection was closed."));
}

QStringList McpClient::errorTail() const { return m_transport->errorTail(); }

void McpClient::close() {
    if (!m_open) return;
    m_open = false;
    m_transport->close();
    failAll(QStringLiteral("The connection was closed."));
}

// The map is swapped out before resuming, because a resumed coroutine may go on to add or finish
// requests while this loop is still walking it.
void McpClient::failAll(const QString &reason) {
    auto pending = std::exchange(m_pending, {});
    for (auto &[id, resume] : pending) resume(Outcome{{}, reason});
}

// Unknown or already finished ids are ignored, so a reply that arrives after a timeout does
// nothing; the entry is erased before resuming for the same reason as in failAll.
void McpClient::finish(qint64 id, Outcome outcome) {
    const auto it = m_pending.find(id);
    if (it == m_pending.end()) return;
    auto resume = std::move(it->second);
    m_pending.erase(it);
    resume(std::move(outcome));
}

void McpClient::notify(const QString &method, const QJsonObject &params) {
    QJsonObject message{{jsonrpc, twoPointZero}, {QStringLiteral("method"), method}};
    if (!params.isEmpty()) message.insert(QStringLiteral("params"), params);
    m_transport->send(message);
}

QCoro::Task<QJsonObject> McpClient::request(QString method, QJsonObject params, std::chrono::milliseconds limit,
                                            CancellationToken cancel) {
    if (!m_open) throw McpError(QStringLiteral("The server is not connected."));
    if (cancel.isCancelled()) throw McpError(QStringLiteral("Stopped."));
    const qint64 id = m_nextId++;
    QJsonObject message{{jsonrpc, twoPointZero}, {QStringLiteral("id"), id}, {QStringLiteral("method"), method}};
    if (!params.isEmpty()) message.insert(QStringLiteral("params"), params);

    // The timer and the cancel callback can fire after the client is gone or after the request has
    // finished; the QPointer and the pending check make abandon do nothing then.
    QPointer<McpClient> self(this);
    CancellationToken timer;
    // The server is told that nothing waits for the answer any more.
    const auto abandon = [self, id](const QString &reason) {
        if (!self || !self->m_pending.contains(id)) return;
        self->notify(QStringLiteral("notifications/cancelled"),
                     {{QStringLiteral("requestId"), id}, {QStringLiteral("reason"), reason}});
        self->finish(id, Outcome{{}, reason});
    };
    // The waiter is stored before the message is sent, so a reply handled during send still finds
    // it.
    CallbackAwaitable<Outcome> reply([&](std::function<void(Outcome)> resume) {
        m_pending.emplace(id, std::move(resume));
        m_transport->send(message);
        // A limit of 1500 ms reads as 1.5 s in the timeout message.
        const double seconds = double(limit.count()) / 1000.0;
        expireAfter(m_clock, limit, timer, [abandon, seconds] {
            abandon(QStringLiteral("The server did not answer within %1 s.").arg(seconds));
        });
    });
    // Cancelling the caller's token abandons the request with the reason "Stopped.".
    const size_t cancelId = cancel.onCancel([abandon] { abandon(QStringLiteral("Stopped.")); });
    Outcome outcome = co_await reply;
    // Once the awaited outcome is in, the timer is stopped and the cancel callback removed, so
    // neither of them abandons a finished request.
    timer.cancel();
    cancel.remove(cancelId);
    if (outcome.error) throw McpError(*outcome.error);
    co_return outcome.result;
}

void McpClient::handle(const QJsonObject &message) {
    const QJsonValue id = message.value(QLatin1String("id"));
    const QString method = message.value(QLatin1String("method")).toString();
    if (method.isEmpty()) {
        // A reply: ours carry whole-number ids.
        if (!id.isDouble()) return;
        if (message.contains(QLatin1String("error"))) {
            const QJsonObject error = message.value(QLatin1String("error")).toObject();
            // Example: an error with message "bad" and code -32602 resumes the waiter with "The
            // server answered with an error: bad (-32602)".
            finish(qint64(id.toDouble()),
                   Outcome{{}, QStringLiteral("The server answered with an error: %1 (%2)")
                                   .arg(error.value(QLatin1String("message")).toString())
                                   .arg(error.value(QLatin1String("code")).toInt())});
        } else {
            // A reply without a result object resumes the waiter with an empty object.
            finish(qint64(id.toDouble()), Outcome{message.value(QLatin1String("result")).toObject(), std::nullopt});
        }
        return;
    }
    // A method with an id is a request to be answered; a method without one is a notification.
    if (!id.isUndefined() && !id.isNull()) {
        // The server's own request: only ping is offered (no sampling, roots or elicitation).
        QJsonObject reply{{jsonrpc, twoPointZero}, {QStringLiteral("id"), id}};
        // The reply echoes the server's id unchanged, whether string or number; any method but
        // ping gets JSON-RPC's method-not-found error.
        if (method == QLatin1String("ping"))
            reply.insert(QStringLiteral("result"), QJsonObject());
        else
            reply.insert(QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), -32601},
                                                              {QStringLiteral("message"), QStringLiteral("Method not found")}});
        m_transport->send(reply);
        return;
    }
    if (method == QLatin1String("notifications/tools/list_changed")) Q_EMIT toolsChanged();
}

QCoro::Task<> McpClient::initialize(std::chrono::milliseconds limit) {
    // m_open is set before the request because request refuses to send while the client is closed.
    m_open = true;
    m_transport->open();
    const QJsonObject params{
        {QStringLiteral("protocolVersion"), knownVersions().first()},
        {QStringLiteral("capabilities"), QJsonObject()},
        {QStringLiteral("clientInfo"),
         QJsonObject{{QStringLiteral("name"), QStringLiteral("MizzPet")},
                     {QStringLiteral("version"), QCoreApplication::applicationVersion().isEmpty()
                                                     ? QStringLiteral("1.0")
                                                     : QCoreApplication::applicationVersion()}}}};
    QCoro::Task<QJsonObject> initializing = request(QStringLiteral("initialize"), params, limit);
    const QJsonObject result = co_await std::move(initializing);
    const QString version = result.value(QLatin1String("protocolVersion")).toString();
    // An unknown version closes the connection, failing anything else pending, before the error is
    // thrown.
    if (!knownVersions().contains(version)) {
        close();
        throw McpError(QStringLiteral("The server speaks protocol version “%1”, which this app does not know (it knows %2).")
                           .arg(version, knownVersions().join(QStringLiteral(", "))));
    }
    m_version = version;
    m_transport->setProtocolVersion(version);
    notify(QStringLiteral("notifications/initialized"));
}

// Pages are followed through nextCursor; tools without a name are dropped, and destructive stays
// false unless the tool's annotations set destructiveHint.
QCoro::Task<QList<McpToolInfo>> McpClient::listTools(std::chrono::milliseconds limit) {
    QList<McpToolInfo> tools;
    QString cursor;
    // A server that keeps handing out cursors is cut off rather than followed forever.
    for (int page = 0; page < 100; ++page) {
        QJsonObject params;
        if (!cursor.isEmpty()) params.insert(QStringLiteral("cursor"), cursor);
        QCoro::Task<QJsonObject> listing = request(QStringLiteral("tools/list"), params, limit);
        const QJsonObject result = co_await std::move(listing);
        for (const QJsonValue value : result.value(QLatin1String("tools")).toArray()) {
            const QJsonObject tool = value.toObject();
            McpToolInfo info;
            info.name = tool.value(QLatin1String("name")).toString();
            if (info.name.isEmpty()) continue;
            info.description = tool.value(QLatin1String("description")).toString();
            info.inputSchema = tool.value(QLatin1String("inputSchema")).toObject();
            info.destructive = tool.value(QLatin1String("annotations"))
                                   .toObject()
                                   .value(QLatin1String("destructiveHint"))
                                   .toBool(false);
            tools.append(info);
        }
        cursor = result.value(QLatin1String("nextCursor")).toString();
        // An absent or empty nextCursor ends the listing.
        if (cursor.isEmpty()) break;
    }
    co_return tools;
}

QCoro::Task<QJsonObject> McpClient::callTool(QString name, QJsonObject arguments, std::chrono::milliseconds limit,
                                             CancellationToken stop) {
    // This is not a coroutine itself: it returns request's task directly.
    return request(QStringLiteral("tools/call"),
                   {{QStringLiteral("name"), name}, {QStringLiteral("arguments"), arguments}}, limit, std::move(stop));
}

QCoro::Task<> McpClient::ping(std::chrono::milliseconds limit) {
    // The result is discarded; a failure still surfaces as the McpError thrown by request.
    QCoro::Task<QJsonObject> pinging = request(QStringLiteral("ping"), {}, limit);
    co_await std::move(pinging);
}
