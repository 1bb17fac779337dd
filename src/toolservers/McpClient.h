#pragma once

#include "model/MizzError.h"
#include "platform/Cancellation.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class Clock;
class McpTransport;

// A tool server failed, refused or did not answer; the text is fit to show.
class McpError : public MizzError {
public:
    using MizzError::MizzError;
};

// One tool as a server lists it.
struct McpToolInfo {
    QString name;
    QString description;
    QJsonObject inputSchema;
    bool destructive = false; // the server marks it destructiveHint
};

// The client side of one connection: JSON-RPC 2.0 requests matched to replies by id,
// notifications and the server's own requests handled as they come between them.
class McpClient : public QObject {
    Q_OBJECT
public:
    // Newest first; the first is offered.
    static const QStringList &knownVersions();

    McpClient(std::unique_ptr<McpTransport> transport, Clock *clock, QObject *parent = nullptr);
    ~McpClient() override;

    // Opens the transport, agrees a version and announces readiness. Throws McpError.
    QCoro::Task<> initialize(std::chrono::milliseconds limit);
    // Every page of tools/list.
    QCoro::Task<QList<McpToolInfo>> listTools(std::chrono::milliseconds limit);
    // tools/call; on Stop or at the limit the server is told to cancel and McpError is thrown.
    QCoro::Task<QJsonObject> callTool(QString name, QJsonObject arguments, std::chrono::milliseconds limit,
                                      CancellationToken stop = {});
    QCoro::Task<> ping(std::chrono::milliseconds limit);
    // A request; the reply's "result", or McpError for an error reply, a closed connection,
    // the limit passing or `cancel`.
    QCoro::Task<QJsonObject> request(QString method, QJsonObject params, std::chrono::milliseconds limit,
                                     CancellationToken cancel = {});
    void notify(const QString &method, const QJsonObject &params = {});

    bool isOpen() const { return m_open; }
    QString protocolVersion() const { return m_version; }
    QStringList errorTail() const;
    McpTransport &transport() const { return *m_transport; }
    // Ends the connection; awaited requests fail.
    void close();

Q_SIGNALS:
    void toolsChanged();
    void closed(const QString &reason);

private:
    struct Outcome {
        QJsonObject result;
        std::optional<QString> error;
    };
    void handle(const QJsonObject &message);
    void finish(qint64 id, Outcome outcome);
    void failAll(const QString &reason);

    std::unique_ptr<McpTransport> m_transport;
    Clock *m_clock;
    qint64 m_nextId = 1;
    std::map<qint64, std::function<void(Outcome)>> m_pending;
    bool m_open = false;
    QString m_version;
};
