#pragma once

#include <QFuture>
#include <QString>
#include <QStringView>

// The one AI API key, kept as a keychain item and nowhere else (not in user defaults, not in the workspace
// file). Main thread only; the futures are fulfilled on the main thread (SecretStore).
namespace AIKeychainStore {

inline constexpr QStringView service = u"com.kelvo.KelvoGit.ai";
inline constexpr QStringView account = u"apiKey";

// Stores the key without surrounding white space and line breaks; a blank key removes the stored one.
// Never reports a failure: the future only tells when the keychain (or the session's memory) holds it.
QFuture<void> saveAPIKey(const QString& key);
// The stored key as it was stored, or the empty text when there is none or it cannot be read.
QFuture<QString> loadAPIKey();

} // namespace AIKeychainStore
