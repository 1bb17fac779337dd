#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QKeySequence>
#include <QObject>
#include <QString>

// The chat key through the desktop's global-shortcuts portal (org.freedesktop.portal.
// GlobalShortcuts), for Wayland sessions where no X server lets the app grab a key: one session,
// one shortcut bound with the chosen key as the preferred trigger; the desktop may let the user
// pick another. Everything is asynchronous: the portal answers through Request.Response signals.
class GlobalShortcutsPortal : public QObject {
    Q_OBJECT
public:
    static constexpr const char *shortcutId = "toggle-chat";

    explicit GlobalShortcutsPortal(const QDBusConnection &bus, QObject *parent = nullptr);

    // Binds `key` (an empty sequence: nothing more to do), making the session first when needed.
    void bind(const QKeySequence &key);
    bool isBound() const { return m_bound; }

    // The shortcuts notation of `key`'s first chord ("CTRL+ALT+space"); empty when it has none.
    static QString trigger(const QKeySequence &key);

Q_SIGNALS:
    void activated();
    // The outcome of bind(): the portal bound the key (true), or is not there or refused it.
    void boundChanged(bool bound);

private Q_SLOTS:
    void response(const QDBusMessage &signal);
    void shortcutActivated(const QDBusMessage &signal);

private:
    void createSession();
    void bindShortcuts();
    // The request object the portal will answer on for `token` (its documented path).
    QString requestPath(const QString &token) const;
    void setBound(bool bound);

    QDBusConnection m_bus;
    QKeySequence m_key;
    QString m_session;        // the session handle, once made
    QString m_pendingRequest; // the request whose Response is awaited
    enum class Waiting { nothing, session, bind } m_waiting = Waiting::nothing;
    int m_tokens = 0;
    bool m_bound = false;
};
