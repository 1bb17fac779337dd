#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

// One cat per user: the first launch listens on a local socket in the user's runtime
// folder; a later launch hands its request to it and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class HandOff { delivered, noneRunning, noAnswer };
    enum class Listen { listening, otherRunning, failed };

    explicit SingleInstance(QString socketPath = defaultSocketPath(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/mizzpet.socket (Qt's per-user fallback when the variable is unset).
    static QString defaultSocketPath();

    // For a launch that has shown nothing yet: asks a running instance to bring its chat to
    // the front and send `say` (when not empty). Waits up to `timeoutMs` for its answer.
    static HandOff handOff(const QString &socketPath, const QString &say, int timeoutMs = 5000);
    // For --toggle-chat: asks a running instance to open its chat with the keyboard in the
    // message field, or to close it when open.
    static HandOff toggleChat(const QString &socketPath, int timeoutMs = 5000);

    // Starts listening without waiting on anything; a socket left behind by a crashed run is
    // replaced.
    Listen listen();
    QString socketPath() const { return m_path; }

    static constexpr qint64 maxMessageBytes = 64 * 1024;

Q_SIGNALS:
    // Another launch asked for the chat; `say` is its --say text, or empty.
    void activated(const QString &say);
    // Another launch asked to open or close the chat (--toggle-chat).
    void toggleRequested();

private:
    void accept(QLocalSocket *socket);
    static HandOff send(const QString &socketPath, const QByteArray &message, int timeoutMs);

    QString m_path;
    QLocalServer m_server;
};
