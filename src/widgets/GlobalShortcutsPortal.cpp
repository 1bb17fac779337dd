/*
 * Binds one chat shortcut through the desktop portal's GlobalShortcuts interface over D-Bus and
 * re-emits its activations. bind() closes any earlier session and calls createSession(). The
 * portal's Request.Response for that call carries the session handle, after which bindShortcuts()
 * sends BindShortcuts, and its own Response reports the outcome through setBound(). m_waiting and
 * m_pendingRequest track the single request whose Response is awaited. Activated signals count
 * only for the current session and shortcut id.
 */
#include "widgets/GlobalShortcutsPortal.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

// One entry of BindShortcuts' a(sa{sv}): the shortcut's id and its properties.
struct GlobalShortcutsPortalEntry {
    QString id;
    QVariantMap properties;
};

// Writes an entry as the D-Bus struct (sa{sv}); operator>> reads the fields back in the same
// order.
QDBusArgument &operator<<(QDBusArgument &argument, const GlobalShortcutsPortalEntry &entry) {
    argument.beginStructure();
    argument << entry.id << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, GlobalShortcutsPortalEntry &entry) {
    argument.beginStructure();
    argument >> entry.id >> entry.properties;
    argument.endStructure();
    return argument;
}

namespace {
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// A handle from results: an object path, or a string in older portals.
QString handleOf(const QVariant &value) {
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    return value.toString();
}
} // namespace

GlobalShortcutsPortal::GlobalShortcutsPortal(const QDBusConnection &bus, QObject *parent)
    : QObject(parent), m_bus(bus) {
    // Both types must be registered before QVariant::fromValue(shortcuts) in bindShortcuts() can
    // be marshalled as a(sa{sv}).
    qDBusRegisterMetaType<GlobalShortcutsPortalEntry>();
    qDBusRegisterMetaType<QList<GlobalShortcutsPortalEntry>>();
    // Responses come on request objects named after our tokens; an empty path hears them all.
    m_bus.connect(portalService, QString(), QStringLiteral("org.freedesktop.portal.Request"),
                  QStringLiteral("Response"), this, SLOT(response(QDBusMessage)));
    // Activated is heard on the portal object for every session; shortcutActivated() keeps only
    // the ones for this session and shortcut id.
    m_bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusMessage)));
}

QString GlobalShortcutsPortal::trigger(const QKeySequence &key) {
    if (key.isEmpty()) return {};
    const QKeyCombination chord = key[0];
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = chord.keyboardModifiers();
    // Modifiers always come in the order CTRL, ALT, SHIFT, LOGO, whatever the chord, so
    // Shift+Meta+F5 gives "SHIFT+LOGO+F5".
    if (modifiers & Qt::ControlModifier) parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier) parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier) parts << QStringLiteral("LOGO");
    const Qt::Key k = chord.key();
    QString name;
    // Qt's letter and digit keys equal their upper-case ASCII codes, so Key_A lowers to "a".
    if (k == Qt::Key_Space)
        name = QStringLiteral("space");
    else if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        name = QChar(k).toLower(); // keysym names: "a", "7"
    else
        name = QKeySequence(k).toString(QKeySequence::PortableText); // "F5", "Return", "Tab"…
    // A key that PortableText cannot name gives no trigger, and bind() then leaves it unbound.
    if (name.isEmpty()) return {};
    parts << name;
    return parts.join(u'+');
}

QString GlobalShortcutsPortal::requestPath(const QString &token) const {
    QString sender = m_bus.baseService().mid(1); // ":1.42" → "1_42"
    sender.replace(u'.', u'_');
    // With the unique name ":1.42" and token "mizzpet3" this gives
    // "/org/freedesktop/portal/desktop/request/1_42/mizzpet3".
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

void GlobalShortcutsPortal::bind(const QKeySequence &key) {
    m_key = key;
    if (!m_session.isEmpty()) {
        // A session binds its shortcuts once: a new key takes a new session.
        m_bus.asyncCall(QDBusMessage::createMethodCall(portalService, m_session,
                                                       QStringLiteral("org.freedesktop.portal.Session"),
                                                       QStringLiteral("Close")));
        m_session.clear();
    }
    // The key counts as unbound until a new BindShortcuts is answered; no boundChanged is sent
    // here.
    m_bound = false;
    // An empty or unnameable key ends here, after the old session has been closed.
    if (key.isEmpty() || trigger(key).isEmpty()) return;
    if (m_waiting == Waiting::nothing) createSession();
    // else: the answer on its way binds m_key, the latest key.
}

void GlobalShortcutsPortal::createSession() {
    // Tokens come from one counter shared with bindShortcuts(), so each request gets its own path.
    const QString token = QStringLiteral("mizzpet%1").arg(++m_tokens);
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("CreateSession"));
    call << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("session_handle_token"), QStringLiteral("mizzpet_session%1").arg(m_tokens)}};
    // The expected path is set before the call goes out, so a Response that arrives at once still
    // matches.
    m_pendingRequest = requestPath(token);
    m_waiting = Waiting::session;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // A successful reply only means the request object exists; the result comes later by
        // Response.
        if (!w->isError()) return;
        // No portal (or no global shortcuts in it): the key stays unbound.
        m_waiting = Waiting::nothing;
        setBound(false);
    });
}

void GlobalShortcutsPortal::bindShortcuts() {
    const QString token = QStringLiteral("mizzpet%1").arg(++m_tokens);
    const QList<GlobalShortcutsPortalEntry> shortcuts{
        {QString::fromLatin1(shortcutId),
         {{QStringLiteral("description"), tr("Open or close the chat with Dodav")},
          {QStringLiteral("preferred_trigger"), trigger(m_key)}}}};
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, QStringLiteral("BindShortcuts"));
    // The arguments are the session path, the shortcut list, an empty parent window and options
    // holding the request token.
    call << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token}};
    m_pendingRequest = requestPath(token);
    m_waiting = Waiting::bind;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        if (!w->isError()) return;
        m_waiting = Waiting::nothing;
        setBound(false);
    });
}

void GlobalShortcutsPortal::response(const QDBusMessage &signal) {
    // Responses to any other request on the service, including other clients' requests, are
    // ignored.
    if (signal.path() != m_pendingRequest || m_waiting == Waiting::nothing) return;
    const QVariantList arguments = signal.arguments();
    // Code 0 is success; any other code, or a message without exactly two arguments, counts as
    // refused.
    const bool granted = arguments.size() == 2 && arguments[0].toUInt() == 0;
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.value(1));
    const Waiting was = m_waiting;
    // The wait is cleared before bindShortcuts(), which starts a new one.
    m_waiting = Waiting::nothing;
    m_pendingRequest.clear();
    if (!granted) {
        setBound(false);
        return;
    }
    if (was == Waiting::session) {
        m_session = handleOf(results.value(QStringLiteral("session_handle")));
        if (!m_session.isEmpty() && !m_key.isEmpty()) bindShortcuts();
        return;
    }
    setBound(true);
}

void GlobalShortcutsPortal::shortcutActivated(const QDBusMessage &signal) {
    // Activated(session_handle, shortcut_id, timestamp, options). Deactivated (the key let go)
    // is not listened to: the chat toggles once per press.
    const QVariantList arguments = signal.arguments();
    // Activations before a bind has succeeded are dropped.
    if (!m_bound || arguments.size() < 2) return;
    if (handleOf(arguments[0]) == m_session && arguments[1].toString() == QLatin1String(shortcutId))
        Q_EMIT activated();
}

void GlobalShortcutsPortal::setBound(bool bound) {
    // This emits every time, even when the value is unchanged, so each bind outcome is reported.
    m_bound = bound;
    Q_EMIT boundChanged(bound);
}
