#include "Core/GitHub/GitHubKeychainStore.h"

#include "Core/Platform/SecretStore.h"

#include <optional>

namespace GitHubKeychainStore {

QFuture<bool> saveToken(const QString& token) {
    const QString trimmed = token.trimmed();
    if (trimmed.isEmpty()) return clearToken();
    // One write replaces the item in place: deleting first would lose the stored token whenever the write
    // then failed.
    return SecretStore::write(service.toString(), account.toString(), trimmed);
}

QFuture<QString> loadToken() {
    return SecretStore::read(service.toString(), account.toString())
        .then(QtFuture::Launch::Sync, [](const std::optional<QString>& token) { return token.value_or(QString()); });
}

QFuture<bool> clearToken() { return SecretStore::remove(service.toString(), account.toString()); }

}  // namespace GitHubKeychainStore
