#pragma once

#include <QFuture>
#include <QString>

#include <optional>

// Secrets in the desktop's keyring (the Secret Service, through QtKeychain), one item per service and
// account. Keyring calls answer asynchronously, so each function starts a job and returns its future at
// once; the jobs run one after another in the order they were started (a read started after a write sees
// what it wrote) and their futures are fulfilled on the main thread. Call these on the main thread only.
//
// A secret is never written to a file. When no keyring takes a write, the secret is kept in memory for the
// rest of the session instead and a warning says so (never with the secret itself).
namespace SecretStore {

// Stores `secret` (as UTF-8 text), replacing the item there was. True when the keyring took it; false when
// it is kept in memory for this session only.
QFuture<bool> write(const QString& service, const QString& account, const QString& secret);
// Deletes the item, and the secret kept in memory. True when the keyring deleted it or held none; false
// when the keyring could not be asked, so a stored item may remain.
QFuture<bool> remove(const QString& service, const QString& account);
// The secret kept in memory for the session, else the keyring's; none when there is no item, no keyring
// answers or the stored bytes are not UTF-8.
QFuture<std::optional<QString>> read(const QString& service, const QString& account);
// Whether the item's secret is kept in memory because no keyring took it, so it is lost at quit.
bool isKeptForThisRunOnly(const QString& service, const QString& account);

} // namespace SecretStore
