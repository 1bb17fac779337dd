#pragma once

#include "platform/Cancellation.h"
#include "toolservers/McpClient.h"
#include "toolservers/ToolServerConfig.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class HttpClient;

// How long a server may take. Tests shorten them.
struct ToolServerLimits {
    std::chrono::milliseconds start{30'000}; // initialize and the first tools/list
    std::chrono::milliseconds call{60'000};
    int restartsPerMinute = 3;
};

// One configured server while the app runs: its connection, state and tools. A server that
// went away is started again on its next use, a few times a minute at most.
class ToolServer : public QObject {
    Q_OBJECT
public:
    enum class State { off, starting, ready, failed };

    ToolServer(ToolServerConfig config, std::shared_ptr<HttpClient> http, Clock *clock, ToolServerLimits limits,
               QObject *parent = nullptr);
    ~ToolServer() override;

    const ToolServerConfig &config() const { return m_config; }
    QString name() const { return m_config.name; }
    State state() const { return m_state; }
    // Why it failed, and the last lines it wrote on standard error.
    QString failure() const { return m_failure; }
    QStringList errorTail() const { return m_client ? m_client->errorTail() : m_errorTail; }
    const QList<McpToolInfo> &tools() const { return m_tools; }
    const McpClient *client() const { return m_client.get(); }

    // Connects in the background; `changed` tells how it went.
    void start();
    void stop();
    // Calls `tool`, connecting first if need be. Throws McpError.
    QCoro::Task<QJsonObject> call(QString tool, QJsonObject arguments, CancellationToken stop = {});

Q_SIGNALS:
    // The state or the tools changed.
    void changed();

private:
    QCoro::Task<> connectNow();
    QCoro::Task<> whenSettled();
    QCoro::Task<> refreshTools();
    void setState(State state, const QString &failure = {});

    ToolServerConfig m_config;
    std::shared_ptr<HttpClient> m_http;
    Clock *m_clock;
    ToolServerLimits m_limits;
    std::unique_ptr<McpClient> m_client;
    State m_state = State::off;
    QString m_failure;
    QStringList m_errorTail;
    QList<McpToolInfo> m_tools;
    QList<QDateTime> m_restarts;
    std::vector<std::function<void(bool)>> m_settleWaiters;
    quint64 m_generation = 0; // a connection attempt outdated by a stop or a newer attempt ends quietly
};
