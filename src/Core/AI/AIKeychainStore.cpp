#include "Core/AI/AIKeychainStore.h"

#include "Core/Platform/SecretStore.h"

#include <optional>

namespace AIKeychainStore {

QFuture<void> saveAPIKey(const QString& key) {
    const QString trimmed = key.trimmed();
    // The old item goes first, so a blank key leaves none and a new one leaves exactly one.
    QFuture<void> removed = SecretStore::remove(service.toString(), account.toString());
    if (trimmed.isEmpty()) return removed;
    return SecretStore::write(service.toString(), account.toString(), trimmed);
}

QFuture<QString> loadAPIKey() {
    return SecretStore::read(service.toString(), account.toString())
        .then(QtFuture::Launch::Sync, [](const std::optional<QString>& key) { return key.value_or(QString()); });
}

} // namespace AIKeychainStore
