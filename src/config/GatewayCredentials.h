#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

class AppSettings;
class BundleInfo;
class Latch;
class SecretStore;

// The gateway key in use and the address it goes to. The user's own key lives in the desktop
// keyring and wins over the deployment's ("MizzGatewayAPIKey"), which stays the fallback;
// without a keyring a key the user enters lasts for this run only. The address is the one the
// user typed, else the deployment's ("MizzGatewayBaseURL"), else the public gateway. No key
// is ever logged, shown, written to a file or put into an error text.
class GatewayCredentials : public QObject {
    Q_OBJECT
public:
    enum class KeySource { keyring, thisRun, deployment, none };

    // The name of the user's key in the keyring, like the deployment value it stands in for.
    static inline const QString keyName = QStringLiteral("MizzGatewayAPIKey");
    static inline const QString defaultBaseURL = QStringLiteral("https://ai-gateway.vercel.sh/v1");

    // `keyring` null: this system has none. `settings` null: no address typed by the user.
    // `bundle` null: BundleInfo::main() at each call.
    explicit GatewayCredentials(std::shared_ptr<SecretStore> keyring = nullptr,
                                std::shared_ptr<AppSettings> settings = nullptr, BundleInfo *bundle = nullptr,
                                QObject *parent = nullptr);
    ~GatewayCredentials() override;

    // How long a request waits for the keyring's first answer before going on without it.
    static constexpr std::chrono::milliseconds keyringPatience{10'000};

    // Reads the user's key from the keyring the first time; later calls wait for that read,
    // or return at once once it is done.
    QCoro::Task<> load();
    bool isLoaded() const;

    // The user's key, else the deployment's.
    std::optional<QString> apiKey() const;
    KeySource keySource() const;
    bool hasUserKey() const { return m_userKey.has_value(); }
    // False once the keyring failed to answer (or there is none).
    bool keyringAvailable() const { return m_keyringAvailable; }

    // Keeps the key (trimmed; empty does nothing) in the keyring, else for this run only.
    QCoro::Task<> setUserKey(QString key);
    // Forgets the user's key here and in the keyring; the deployment's applies again.
    QCoro::Task<> removeUserKey();

    QString baseURL() const;
    // The address used when the user has typed none.
    QString fallbackBaseURL() const;

Q_SIGNALS:
    // The key in use, its source or the keyring's availability changed.
    void changed();

private:
    BundleInfo &bundle() const;
    QCoro::Task<> readKeyring();

    std::shared_ptr<SecretStore> m_keyring;
    std::shared_ptr<AppSettings> m_settings;
    BundleInfo *m_bundle;
    std::unique_ptr<Latch> m_loaded;
    bool m_loadStarted = false;
    std::optional<QString> m_userKey;
    bool m_userKeyInKeyring = false;
    bool m_keyringAvailable;
};
