#pragma once

#include "platform/SecretStore.h"

#include <QHash>

// A keyring in memory, or none at all (`available` false), for tests that are not about the
// desktop's own keyring.
class MemorySecretStore : public SecretStore {
public:
    explicit MemorySecretStore(bool available = true) : available(available) {}

    QCoro::Task<Read> read(QString name) override {
        if (!available) co_return Read{Status::unavailable, {}};
        if (!secrets.contains(name)) co_return Read{Status::notFound, {}};
        co_return Read{Status::ok, secrets.value(name)};
    }
    QCoro::Task<Status> write(QString name, QString secret) override {
        if (!available) co_return Status::unavailable;
        secrets.insert(name, secret);
        co_return Status::ok;
    }
    QCoro::Task<Status> remove(QString name) override {
        if (!available) co_return Status::unavailable;
        secrets.remove(name);
        co_return Status::ok;
    }

    bool available;
    QHash<QString, QString> secrets;
};
