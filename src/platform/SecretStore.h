#pragma once

#include <QCoroTask>
#include <QString>

// The desktop's keyring (Secret Service or KWallet): secrets by name, kept out of every file
// the app writes. Every operation is asynchronous; none blocks the main thread.
class SecretStore {
public:
    enum class Status {
        ok,
        notFound,   // the keyring answered: nothing under that name
        unavailable // no keyring answered (none installed, locked, no session bus)
    };
    struct Read {
        Status status = Status::unavailable;
        QString secret; // only with `ok`
    };

    virtual ~SecretStore() = default;
    virtual QCoro::Task<Read> read(QString name) = 0;
    virtual QCoro::Task<Status> write(QString name, QString secret) = 0;
    // Removing a name that holds nothing is `ok`.
    virtual QCoro::Task<Status> remove(QString name) = 0;
};

// The keyring through QtKeychain, under one service name.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(QString service);
    QCoro::Task<Read> read(QString name) override;
    QCoro::Task<Status> write(QString name, QString secret) override;
    QCoro::Task<Status> remove(QString name) override;

private:
    QString m_service;
};
