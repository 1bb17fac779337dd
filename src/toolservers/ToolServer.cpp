/*
 * Keeps one configured tool server connected and tracks its state, failure text, stderr tail and
 * tool list. A connection attempt builds a fresh McpClient over a stdio or HTTP transport,
 * initializes it, lists its tools, then ends in ready or failed. Every change goes through
 * setState, which emits `changed` and resumes callers waiting for a start to settle. A generation
 * counter, raised by stop, destruction and each attempt, lets outdated coroutines and timers end
 * without touching state, and calls on a failed server restart it a limited number of times per
 * minute.
 */
#include "toolservers/ToolServer.h"

#include "platform/Awaitable.h"
#include "platform/Clock.h"
#include "toolservers/McpTransport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

ToolServer::ToolServer(ToolServerConfig config, std::shared_ptr<HttpClient> http, Clock *clock,
                       ToolServerLimits limits, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_http(std::move(http)), m_clock(clock), m_limits(limits) {}

ToolServer::~ToolServer() {
    // Raising the generation makes coroutines still running return quietly, and waiters get false
    // so no caller stays suspended.
    ++m_generation;
    m_client.reset();
    for (auto &waiter : std::exchange(m_settleWaiters, {})) waiter(false);
}

void ToolServer::setState(State state, const QString &failure) {
    m_state = state;
    m_failure = failure;
    // Copied while a client exists, so the stderr tail can still be shown after the client is
    // replaced or removed.
    if (m_client) m_errorTail = m_client->errorTail();
    // Waiters are released only once the attempt settles, and each one is called once and then
    // removed.
    if (state != State::starting)
        for (auto &waiter : std::exchange(m_settleWaiters, {})) waiter(state == State::ready);
    Q_EMIT changed();
}

void ToolServer::start() {
    if (m_state == State::starting || m_state == State::ready) return;
    setState(State::starting);
    // Each process starts in a turn of the event loop of its own: starting many at once never
    // holds the loop (and the pet's frames) for the sum of their forks.
    const quint64 generation = ++m_generation;
    // The generation check drops this connect if a stop or a later start came first.
    QTimer::singleShot(0, this, [this, generation] {
        if (m_generation == generation) connectNow();
    });
}

void ToolServer::stop() {
    ++m_generation;
    if (m_client) m_client->close();
    m_client.reset();
    m_tools.clear();
    setState(State::off);
}

QCoro::Task<> ToolServer::connectNow() {
    // This attempt takes its own generation, so a stop, destruction or newer attempt during the
    // awaits below makes it return without touching state.
    const quint64 generation = ++m_generation;
    QPointer<ToolServer> self(this);
    std::unique_ptr<McpTransport> transport;
    if (m_config.isHttp())
        transport = std::make_unique<HttpTransport>(m_config.url, m_http);
    else
        transport = std::make_unique<StdioTransport>(m_config);
    // Replacing m_client destroys any previous client.
    m_client = std::make_unique<McpClient>(std::move(transport), m_clock);
    McpClient *client = m_client.get();
    connect(client, &McpClient::closed, this, [this, client](const QString &reason) {
        // Signals from a client that has since been replaced are ignored.
        if (m_client.get() != client) return;
        m_tools.clear();
        setState(State::failed, reason);
    });
    connect(client, &McpClient::toolsChanged, this, [this, client] {
        // Tools are listed again only on a ready server, because during startup the first listing
        // follows anyway.
        if (m_client.get() == client && m_state == State::ready) refreshTools();
    });
    setState(State::starting);
    try {
        QCoro::Task<> initializing = client->initialize(m_limits.start);
        co_await std::move(initializing);
        if (!self || self->m_generation != generation) co_return;
        QCoro::Task<QList<McpToolInfo>> listing = client->listTools(m_limits.start);
        QList<McpToolInfo> tools = co_await std::move(listing);
        if (!self || self->m_generation != generation) co_return;
        m_tools = std::move(tools);
        setState(State::ready);
    } catch (const McpError &error) {
        if (!self || self->m_generation != generation) co_return;
        // Closed on failure so a half-started process does not linger, and the next call starts it
        // again.
        if (m_client) m_client->close();
        setState(State::failed, error.description());
    }
}

QCoro::Task<> ToolServer::refreshTools() {
    QPointer<ToolServer> self(this);
    McpClient *client = m_client.get();
    // The generation is read, not raised, so a refresh is dropped only if the connection is
    // stopped or replaced while it runs.
    const quint64 generation = m_generation;
    try {
        QCoro::Task<QList<McpToolInfo>> listing = client->listTools(m_limits.start);
        QList<McpToolInfo> tools = co_await std::move(listing);
        if (!self || self->m_generation != generation) co_return;
        m_tools = std::move(tools);
        Q_EMIT changed();
    } catch (const McpError &) {
        // The old list stays; a closed connection reports itself.
    }
}

QCoro::Task<> ToolServer::whenSettled() {
    // Returns at once unless an attempt is in progress. Otherwise the waiter it registers is
    // resumed by setState or by the destructor.
    if (m_state != State::starting) co_return;
    CallbackAwaitable<bool> settled(
        [this](std::function<void(bool)> resume) { m_settleWaiters.push_back(std::move(resume)); });
    co_await settled;
}

QCoro::Task<QJsonObject> ToolServer::call(QString tool, QJsonObject arguments, CancellationToken stop) {
    QPointer<ToolServer> self(this);
    if (m_state == State::off) throw McpError(QStringLiteral("%1 is switched off.").arg(name()));
    if (m_state == State::failed) {
        // Started again on use, but a server that keeps dying is left alone for a while.
        const QDateTime now = m_clock->now();
        // Example with a limit of 3: restarts at 0 s, 20 s and 40 s refuse a call at 50 s, but at
        // 61 s the first has aged out and one more restart is allowed.
        m_restarts.removeIf([&](const QDateTime &at) { return at.msecsTo(now) >= 60'000; });
        if (m_restarts.size() >= m_limits.restartsPerMinute)
            throw McpError(QStringLiteral("%1 stopped working and was restarted %2 times in the last minute: %3")
                               .arg(name())
                               .arg(m_restarts.size())
                               .arg(m_failure));
        m_restarts.append(now);
        // Not awaited: the call waits below for this attempt to settle, like any call made while
        // the server is starting.
        connectNow();
    }
    QCoro::Task<> settling = whenSettled();
    co_await std::move(settling);
    if (!self) throw McpError(QStringLiteral("The server was removed."));
    // Also covers a server that failed again or was stopped during the wait.
    if (m_state != State::ready) throw McpError(QStringLiteral("%1 is not available: %2").arg(name(), m_failure));
    QCoro::Task<QJsonObject> calling = m_client->callTool(std::move(tool), std::move(arguments), m_limits.call, std::move(stop));
    co_return co_await std::move(calling);
}
