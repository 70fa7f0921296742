#pragma once

#include <QFuture>
#include <QString>
#include <QStringView>

// The one GitHub access token, kept as a keychain item and nowhere else. Main thread only; the futures are
// fulfilled on the main thread (SecretStore).
namespace GitHubKeychainStore {

inline constexpr QStringView service = u"com.kelvo.KelvoGit.github";
inline constexpr QStringView account = u"oauthToken";

// Stores the token without surrounding white space and line breaks, replacing the stored one; a blank
// token removes it. True when the keyring holds the token (or, for a blank one, no longer holds any);
// false when it is kept for this session only, or could not be removed.
QFuture<bool> saveToken(const QString& token);
// The stored token as it was stored, or the empty text when there is none or it cannot be read.
QFuture<QString> loadToken();
// Removes the stored token; false when the keyring could not remove it.
QFuture<bool> clearToken();

}  // namespace GitHubKeychainStore
