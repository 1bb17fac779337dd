/*
 * Starts a private D-Bus session daemon and a gnome-keyring-daemon on it, both rooted in a
 * temporary directory. The constructor works in order: it writes a bus config, starts the bus and
 * reads its address, starts the keyring on that bus, feeds it an empty password, then polls until
 * the secrets name has an owner. Any failed step returns early and leaves ready() false. The
 * destructor stops whichever processes are still running, keyring first.
 */
#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

// A private session bus with an unlocked gnome-keyring (empty password) on it: a real Secret
// Service that no user's keyring is part of. Programs under test get the bus through
// MIZZPET_TEST_SESSION_BUS (the test main makes it their session bus). Needs dbus-daemon and
// gnome-keyring-daemon (scripts/bootstrap installs them); `ready()` tells whether they run.
class KeyringSession {
public:
    KeyringSession() {
        // A missing daemon or an unusable temporary directory leaves the session not ready rather
        // than failing, so callers must check ready() and can skip.
        if (!m_dir.isValid() || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")).isEmpty())
            return;
        const QString socket = m_dir.filePath(QStringLiteral("bus"));
        // No service activation: only the daemon started here answers as the Secret Service.
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly)) return;
        // The policy lets any connection send to, own and eavesdrop on any name; the bus listens
        // only on the socket inside the temporary directory.
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                     "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type>"
                     "<listen>unix:path=" +
                     socket.toUtf8() +
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        // With --nofork the daemon stays this QProcess's child, so it can be terminated.
        // --print-address makes its first output line the bus address, which is read just below.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                    QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) return;
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();

        // The keyring's environment is built from scratch, with only PATH carried over, so it
        // never sees the user's bus, home or runtime directory.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        QDir().mkpath(m_dir.filePath(QStringLiteral("runtime")));
        // The runtime directory is made owner-only before the keyring starts in it.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_keyring.start(
            QStringLiteral("gnome-keyring-daemon"),
            {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        if (!m_keyring.waitForStarted(5000)) return;
        // An empty password line: the login keyring is created unlocked and becomes the default.
        m_keyring.write("\n");
        m_keyring.waitForBytesWritten(3000);
        // Closing stdin ends the password input after the single empty line.
        m_keyring.closeWriteChannel();

        QDeadlineTimer deadline(10000);
        // The bus is checked every 50 ms for up to ten seconds, and the loop stops early if the
        // keyring exits. It succeeds the first time org.freedesktop.secrets has an owner.
        while (!deadline.hasExpired() && m_keyring.state() == QProcess::Running) {
            if (secretServiceOnBus()) {
                m_ready = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~KeyringSession() {
        // The keyring is stopped before its bus. Each process gets three seconds after terminate,
        // then is killed.
        for (QProcess *process : {&m_keyring, &m_bus}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(3000)) process->kill();
            process->waitForFinished(3000);
        }
    }
    // Copies are not allowed because the object owns two running processes and a directory.
    KeyringSession(const KeyringSession &) = delete;
    KeyringSession &operator=(const KeyringSession &) = delete;

    bool ready() const { return m_ready; }
    QString address() const { return m_address; }

private:
    // Asks the bus daemon, through dbus-send, whether any connection owns the secrets name; a
    // timeout or an unexpected reply counts as not yet.
    bool secretServiceOnBus() {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--bus=") + m_address, QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        return ask.waitForFinished(3000) && ask.readAllStandardOutput().contains("boolean true");
    }

    // The directory holds the bus socket, the config and the keyring's home, data and runtime. As
    // the first member, it is destroyed last, after the destructor has stopped both processes.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/mizzpet-keyring-XXXXXX")};
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    bool m_ready = false;
};
