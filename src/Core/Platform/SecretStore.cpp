#include "Core/Platform/SecretStore.h"

#include "Core/Models/StrictUTF8.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPair>
#include <QPromise>
#include <QThread>

#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

namespace {

Q_LOGGING_CATEGORY(secretsLog, "kelvo.secrets")

using ItemName = QPair<QString, QString>;  // service, account

// Secrets no keyring took, for the rest of the session. Touched on the main thread only.
QHash<ItemName, QString>& secretsKeptInMemory() {
    static QHash<ItemName, QString> secrets;
    return secrets;
}

// Starts `job` for the item and calls `onFinished(job)` on the main thread when it ends. The job never falls
// back to storing the secret in a plain file.
template <typename Job, typename OnFinished>
void startJob(Job* job, const ItemName& item, OnFinished onFinished) {
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    job->setInsecureFallback(false);
    job->setKey(item.second);
    QObject::connect(job, &QKeychain::Job::finished, job,
                     [onFinished = std::move(onFinished)](QKeychain::Job* finished) {
                         onFinished(static_cast<Job*>(finished));
                     });
    job->start();  // deletes itself once finished
}

} // namespace

namespace SecretStore {

QFuture<bool> write(const QString& service, const QString& account, const QString& secret) {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    const ItemName item{service, account};
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setTextData(secret);
    startJob(job, item, [promise, item, secret](QKeychain::WritePasswordJob* finished) {
        const bool stored = finished->error() == QKeychain::NoError;
        if (stored) {
            secretsKeptInMemory().remove(item);
        } else {
            secretsKeptInMemory().insert(item, secret);
            qCWarning(secretsLog).noquote()
                << "No keyring stored the secret of" << item.first << "(" + finished->errorString() + ");"
                << "it is kept in memory until the application quits.";
        }
        promise->addResult(stored);
        promise->finish();
    });
    return promise->future();
}

QFuture<bool> remove(const QString& service, const QString& account) {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    const ItemName item{service, account};
    startJob(new QKeychain::DeletePasswordJob(service), item, [promise, item](QKeychain::DeletePasswordJob* finished) {
        secretsKeptInMemory().remove(item);
        // An item that was not there is deleted all the same.
        promise->addResult(finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
        promise->finish();
    });
    return promise->future();
}

QFuture<std::optional<QString>> read(const QString& service, const QString& account) {
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    const ItemName item{service, account};
    startJob(new QKeychain::ReadPasswordJob(service), item, [promise, item](QKeychain::ReadPasswordJob* finished) {
        // Looked up when the read ends: the writes started before it have ended by then.
        const auto kept = secretsKeptInMemory().constFind(item);
        if (kept != secretsKeptInMemory().cend()) {
            promise->addResult(std::optional<QString>(*kept));
        } else if (finished->error() == QKeychain::NoError) {
            promise->addResult(strictUTF8(finished->binaryData()));
        } else {
            promise->addResult(std::optional<QString>());
        }
        promise->finish();
    });
    return promise->future();
}

bool isKeptForThisRunOnly(const QString& service, const QString& account) {
    return secretsKeptInMemory().contains(ItemName{service, account});
}

} // namespace SecretStore
