#include "platform/SecretStore.h"

#include "platform/Awaitable.h"

#include <qt6keychain/keychain.h>

namespace {

struct Outcome {
    QKeychain::Error error = QKeychain::NoError;
    QString text;
};

// Starts the job and resumes with its outcome once it finishes; the job deletes itself.
CallbackAwaitable<Outcome> finished(QKeychain::Job *job) {
    return CallbackAwaitable<Outcome>([job](std::function<void(Outcome)> resume) {
        QObject::connect(job, &QKeychain::Job::finished, [resume](QKeychain::Job *done) {
            Outcome outcome{done->error(), {}};
            if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done)) outcome.text = read->textData();
            resume(std::move(outcome));
        });
        job->start();
    });
}

SecretStore::Status statusOf(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Status::ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::notFound;
    default:
        // No backend, a locked or refused keyring, no bus: all mean "nowhere to keep it".
        return SecretStore::Status::unavailable;
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<SecretStore::Read> KeychainSecretStore::read(QString name) {
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(name);
    // Never a plain-text file in place of the keyring.
    job->setInsecureFallback(false);
    auto done = finished(job); // named: GCC 12 mishandles temporaries in a co_await expression
    const Outcome outcome = co_await done;
    const Status status = statusOf(outcome.error);
    co_return Read{status, status == Status::ok ? outcome.text : QString()};
}

QCoro::Task<SecretStore::Status> KeychainSecretStore::write(QString name, QString secret) {
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(name);
    job->setInsecureFallback(false);
    job->setTextData(secret);
    auto done = finished(job); // named: GCC 12 mishandles temporaries in a co_await expression
    const Outcome outcome = co_await done;
    co_return statusOf(outcome.error);
}

QCoro::Task<SecretStore::Status> KeychainSecretStore::remove(QString name) {
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(name);
    job->setInsecureFallback(false);
    auto done = finished(job); // named: GCC 12 mishandles temporaries in a co_await expression
    const Outcome outcome = co_await done;
    const Status status = statusOf(outcome.error);
    co_return status == Status::notFound ? Status::ok : status;
}
