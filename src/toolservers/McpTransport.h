#pragma once

#include "platform/Cancellation.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QUrl>
#include <memory>

class HttpClient;
struct ToolServerConfig;

// Carries JSON-RPC messages to and from one tool server.
class McpTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void open() = 0;
    virtual void send(const QJsonObject &message) = 0;
    // Ends the connection; no `closed` follows.
    virtual void close() = 0;
    // Told once the protocol version is agreed (HTTP sends it with every request).
    virtual void setProtocolVersion(const QString &) {}
    // The last lines the server wrote on standard error, oldest first.
    virtual QStringList errorTail() const { return {}; }

Q_SIGNALS:
    void received(const QJsonObject &message);
    // A message too large to read was skipped: whatever was awaited will not come.
    void oversized();
    // The request of this id got no answer (an HTTP failure).
    void requestFailed(qint64 id, const QString &reason);
    // The connection is gone (the process exited or could not start).
    void closed(const QString &reason);
};

// A local server: a child process spoken to one JSON message a line on stdin and stdout.
class StdioTransport : public McpTransport {
    Q_OBJECT
public:
    // A longer line is skipped as it streams in, never held whole.
    static constexpr qsizetype maxLineBytes = 8 * 1024 * 1024;
    static constexpr int keptErrorLines = 20;

    explicit StdioTransport(const ToolServerConfig &config, QObject *parent = nullptr);
    ~StdioTransport() override;
    void open() override;
    void send(const QJsonObject &message) override;
    void close() override;
    QStringList errorTail() const override { return m_errorTail; }
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

private:
    void readOutput();
    void readErrors();
    void signalGroup(int signal);

    QString m_name;
    QString m_command;
    QStringList m_args;
    QProcessEnvironment m_environment;
    QProcess *m_process = nullptr;
    qint64 m_group = 0;
    QByteArray m_line;
    bool m_skipping = false; // inside an oversized line, until its end
    QByteArray m_errorLine;
    QStringList m_errorTail;
    bool m_closing = false;
};

// A remote server over streamable HTTP: each message is POSTed; the reply is JSON or a stream
// of server-sent events.
class HttpTransport : public McpTransport {
    Q_OBJECT
public:
    static constexpr qint64 maxReplyBytes = 8 * 1024 * 1024;

    HttpTransport(QUrl url, std::shared_ptr<HttpClient> http, QObject *parent = nullptr);
    ~HttpTransport() override;
    void open() override {}
    void send(const QJsonObject &message) override;
    void close() override;
    void setProtocolVersion(const QString &version) override { m_version = version.toUtf8(); }
    QByteArray sessionId() const { return m_session; }
    void setSession(const QByteArray &session) { m_session = session; }

private:
    QUrl m_url;
    std::shared_ptr<HttpClient> m_http;
    QByteArray m_session;
    QByteArray m_version;
    CancellationToken m_closing;
};
