/*
 * Keeps the gateway key and address, reading the user's key from the keyring once behind a latch
 * that load() and the key editors wait on. Without a keyring, the constructor opens the latch at
 * once. Otherwise load() starts readKeyring and arms a timer that opens the latch after
 * keyringPatience even if the read has not finished. A late answer still sets the key unless one
 * was typed meanwhile. apiKey and keySource prefer the user's key, then the bundle's value.
 */
#include "config/GatewayCredentials.h"

#include "config/AppSettings.h"
#include "platform/BundleInfo.h"
#include "platform/Latch.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QTimer>

// m_keyringAvailable starts true whenever a keyring is given, before it has answered anything.
GatewayCredentials::GatewayCredentials(std::shared_ptr<SecretStore> keyring, std::shared_ptr<AppSettings> settings,
                                       BundleInfo *bundle, QObject *parent)
    : QObject(parent), m_keyring(std::move(keyring)), m_settings(std::move(settings)), m_bundle(bundle),
      m_loaded(std::make_unique<Latch>()), m_keyringAvailable(m_keyring != nullptr) {
    // With nothing to read, loading counts as started and done, so load() returns without waiting.
    if (!m_keyring) {
        m_loadStarted = true;
        m_loaded->open();
    }
}

GatewayCredentials::~GatewayCredentials() = default;

BundleInfo &GatewayCredentials::bundle() const { return m_bundle ? *m_bundle : BundleInfo::main(); }

bool GatewayCredentials::isLoaded() const { return m_loaded->isOpen(); }

QCoro::Task<> GatewayCredentials::load() {
    if (!m_loadStarted) {
        m_loadStarted = true;
        // The returned task is not awaited here; callers wait on the latch instead.
        readKeyring();
        // A keyring that never answers (a dispatcher without GLib, a hung daemon) must not hold
        // the gateway back for good; its answer still counts when it comes.
        QTimer::singleShot(keyringPatience, this, [this] { m_loaded->open(); });
    }
    // Resumes when the read answers or keyringPatience runs out, whichever comes first.
    if (!m_loaded->isOpen()) co_await m_loaded->wait();
}

QCoro::Task<> GatewayCredentials::readKeyring() {
    QPointer<GatewayCredentials> self(this);
    // The local shared_ptr keeps the store alive across the suspension even if this object is
    // destroyed.
    auto keyring = m_keyring;
    const SecretStore::Read read = co_await keyring->read(keyName);
    if (!self) co_return;
    // A key typed while the keyring was still answering is newer than the stored one.
    if (!m_userKey && read.status == SecretStore::Status::ok && !read.secret.isEmpty()) {
        m_userKey = read.secret;
        m_userKeyInKeyring = true;
    }
    // Any status other than unavailable, including a failed or empty read, leaves the keyring
    // counted as available.
    m_keyringAvailable = read.status != SecretStore::Status::unavailable;
    m_loaded->open();
    Q_EMIT changed();
}

std::optional<QString> GatewayCredentials::apiKey() const {
    if (m_userKey) return m_userKey;
    return bundle().value(keyName);
}

GatewayCredentials::KeySource GatewayCredentials::keySource() const {
    // A typed key reports keyring only after a write that answered ok; otherwise it reports
    // thisRun.
    if (m_userKey) return m_userKeyInKeyring ? KeySource::keyring : KeySource::thisRun;
    return bundle().value(keyName) ? KeySource::deployment : KeySource::none;
}

QCoro::Task<> GatewayCredentials::setUserKey(QString key) {
    key = key.trimmed();
    // Whitespace-only input is ignored rather than clearing the key; removeUserKey is the way to
    // forget it.
    if (key.isEmpty()) co_return;
    QPointer<GatewayCredentials> self(this);
    // Waiting for the first read here keeps a slow keyring answer from replacing this key, because
    // readKeyring checks m_userKey first.
    co_await load();
    if (!self) co_return;
    // In use at once, whether or not the keyring takes it.
    m_userKey = key;
    m_userKeyInKeyring = false;
    if (!m_keyring) {
        Q_EMIT changed();
        co_return;
    }
    auto keyring = m_keyring;
    const SecretStore::Status stored = co_await keyring->write(keyName, key);
    if (!self || m_userKey != key) co_return; // replaced or removed meanwhile
    // A failed write keeps the key for this run only and marks the keyring unavailable.
    m_userKeyInKeyring = stored == SecretStore::Status::ok;
    m_keyringAvailable = stored == SecretStore::Status::ok;
    Q_EMIT changed();
}

QCoro::Task<> GatewayCredentials::removeUserKey() {
    QPointer<GatewayCredentials> self(this);
    co_await load();
    if (!self) co_return;
    m_userKey.reset();
    m_userKeyInKeyring = false;
    // Signals before the keyring answers, so the deployment key shows as in use at once.
    Q_EMIT changed();
    if (!m_keyring) co_return;
    auto keyring = m_keyring;
    const SecretStore::Status removed = co_await keyring->remove(keyName);
    if (!self) co_return;
    const bool available = removed != SecretStore::Status::unavailable;
    // A second changed is sent only when the removal flips the keyring's availability.
    if (available != m_keyringAvailable) {
        m_keyringAvailable = available;
        Q_EMIT changed();
    }
}

QString GatewayCredentials::fallbackBaseURL() const {
    return bundle().value(QStringLiteral("MizzGatewayBaseURL")).value_or(defaultBaseURL);
}

QString GatewayCredentials::baseURL() const {
    // An address the user typed wins over the bundle's value and the default.
    if (m_settings && m_settings->gatewayBaseURL()) return *m_settings->gatewayBaseURL();
    return fallbackBaseURL();
}
