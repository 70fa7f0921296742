#include "Core/AI/AIKeychainStore.h"

#include "Core/Platform/SecretStore.h"

#include <optional>

namespace AIKeychainStore {

QFuture<void> saveAPIKey(const QString& key) {
    const QString trimmed = key.trimmed();
    const auto ignoreOutcome = [](bool) {};
    if (trimmed.isEmpty())
        return SecretStore::remove(service.toString(), account.toString()).then(QtFuture::Launch::Sync, ignoreOutcome);
    // One write replaces the item in place: deleting first would lose the stored key whenever the write
    // then failed.
    return SecretStore::write(service.toString(), account.toString(), trimmed).then(QtFuture::Launch::Sync, ignoreOutcome);
}

QFuture<QString> loadAPIKey() {
    return SecretStore::read(service.toString(), account.toString())
        .then(QtFuture::Launch::Sync, [](const std::optional<QString>& key) { return key.value_or(QString()); });
}

} // namespace AIKeychainStore
