/*
 * Lists and creates SSH keys on Qt's global thread pool, then brings the outcome back to the
 * store's thread, where the key list is replaced. Creating a key also lists the keys again in the
 * same job, so a single continuation gets both the new key's path and the fresh list.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/Tools/SSHKeyService.h"

#include <QFileInfo>
#include <QThreadPool>

#include <utility>

// Key work runs ssh-keygen, not git: it stays off the git pool, whose threads the repository's reads need.

void WorkspaceStore::refreshSSHKeys() {
    runInBackground(*QThreadPool::globalInstance(), [] { return SSHKeyService::listKeys(); })
        .then(this, [this](const QList<SSHKeyInfo>& keys) { setSshKeys(keys); });
}

void WorkspaceStore::generateSSHKey(const QString& fileName, const QString& comment) {
    runInBackground(*QThreadPool::globalInstance(), [fileName, comment] {
        const QString publicKeyPath = SSHKeyService::generateEd25519Key(fileName, comment);
        return std::pair{publicKeyPath, SSHKeyService::listKeys()};
    })
        .then(this,
              [this](const std::pair<QString, QList<SSHKeyInfo>>& generated) {
                  setSshKeys(generated.second);
                  showToast(QStringLiteral("Created Ed25519 key: ") + QFileInfo(generated.first).fileName(),
                            QStringLiteral("key.fill"));
              })
        .onFailed(this, [this](const SSHKeyService::SSHKeyError& error) {
            // Only an SSHKeyError becomes a toast here, whether it came from creating the key or
            // from listing afterwards.
            showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), true);
        });
}
