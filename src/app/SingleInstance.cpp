/*
 * Keeps one running instance through a QLocalServer. A client sends one compact JSON line, either
 * {"say": …} or {"toggleChat": true}, and waits for "ok"; the server reads one line, answers,
 * disconnects and then emits toggleRequested or activated. listen() tells a live server from a
 * stale socket file by probing the path.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {
const auto sayKey = QStringLiteral("say");
const auto toggleKey = QStringLiteral("toggleChat");
constexpr int clientGraceMs = 5000;
} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject *parent) : QObject(parent), m_path(std::move(socketPath)) {
    // Limits the socket to the current user.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) accept(socket);
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultSocketPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/mizzpet.socket");
}

SingleInstance::HandOff SingleInstance::handOff(const QString &socketPath, const QString &say, int timeoutMs) {
    QJsonObject message;
    // An empty `say` is left out, so the message is "{}" and the server emits activated with an
    // empty string.
    if (!say.isEmpty()) message.insert(sayKey, say);
    return send(socketPath, QJsonDocument(message).toJson(QJsonDocument::Compact), timeoutMs);
}

SingleInstance::HandOff SingleInstance::toggleChat(const QString &socketPath, int timeoutMs) {
    const QJsonObject message{{toggleKey, true}};
    return send(socketPath, QJsonDocument(message).toJson(QJsonDocument::Compact), timeoutMs);
}

SingleInstance::HandOff SingleInstance::send(const QString &socketPath, const QByteArray &message, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs)) {
        const auto error = socket.error();
        // A missing or refusing server means nothing runs and the caller may start its own
        // instance; a timeout or any other error is noAnswer.
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? HandOff::noneRunning
                   : HandOff::noAnswer;
    }
    // The newline ends the message; the server reads only whole lines.
    socket.write(message + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return HandOff::noAnswer;
    // Each wait gets its own `timeoutMs`, so the whole exchange can take longer than one timeout.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(timeoutMs)) return HandOff::noAnswer;
    // Any answer but "ok" counts as noAnswer.
    return socket.readLine().trimmed() == "ok" ? HandOff::delivered : HandOff::noAnswer;
}

SingleInstance::Listen SingleInstance::listen() {
    if (m_server.listen(m_path)) return Listen::listening;
    // Only an address already in use is worth probing; every other error fails at once.
    if (m_server.serverError() != QAbstractSocket::AddressInUseError) {
        qWarning("mizzpet: cannot listen on %s: %s", qPrintable(m_path), qPrintable(m_server.errorString()));
        return Listen::failed;
    }
    // A connect to a local socket is answered at once: accepted by a live instance, or
    // refused when the file was left behind by one that crashed.
    QLocalSocket probe;
    probe.connectToServer(m_path);
    // The state is read right after connectToServer, without waiting.
    const bool answered = probe.state() != QLocalSocket::UnconnectedState;
    probe.abort();
    if (answered) return Listen::otherRunning;
    // Removes the stale socket file so the second listen can bind.
    QLocalServer::removeServer(m_path);
    if (m_server.listen(m_path)) return Listen::listening;
    qWarning("mizzpet: cannot listen on %s: %s", qPrintable(m_path), qPrintable(m_server.errorString()));
    return Listen::failed;
}

void SingleInstance::accept(QLocalSocket *socket) {
    // The socket deletes itself on disconnect, whichever way it ends.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that never finishes its line is dropped rather than kept forever.
    QTimer::singleShot(clientGraceMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            // Without a newline the data waits for more, unless more than 64 KiB are buffered.
            if (socket->bytesAvailable() > maxMessageBytes) socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(maxMessageBytes);
        // Unparsable JSON gives an empty object, which becomes activated("").
        const QJsonObject message = QJsonDocument::fromJson(line).object();
        // The answer goes out before the signal, so the client is not kept waiting on the work. A
        // toggle outranks a say.
        socket->write("ok\n");
        socket->disconnectFromServer();
        if (message.value(toggleKey).toBool())
            Q_EMIT toggleRequested();
        else
            Q_EMIT activated(message.value(sayKey).toString());
    });
}
