#pragma once

#include <QFuture>
#include <QString>
#include <QStringView>

// Where the GitLab instance and the access token are kept: the address in the settings, the token in the
// desktop's keyring. Both are read afresh on every use, so a change applies at once.
namespace GitLabKeychainStore {

inline constexpr char baseURLKey[] = "kelvo.gitlab.baseURL";
inline constexpr QStringView tokenService = u"com.kelvo.KelvoGit.gitlab";
inline constexpr QStringView tokenAccount = u"accessToken";

// The configured instance address: the setting trimmed, less one trailing "/"; the public instance when
// the setting is missing or blank. Any other text is returned as stored.
QString baseURLString();
// `address` trimmed, less one trailing "/"; the public instance for a blank address.
QString normalisedBaseURL(const QString& address);
// Stores normalisedBaseURL(address).
void setBaseURLString(const QString& address);
// The lower-case host of that address; the public host when it does not parse as a URL with a host.
QString configuredHost();

// Replaces the stored token with `token` trimmed; a blank token removes it. Fulfilled on the main thread.
QFuture<void> saveToken(const QString& token);
// The stored token; empty when there is none or no keyring answers.
QFuture<QString> loadToken();
// True when the keyring removed the token (or held none); false when a stored token may remain.
QFuture<bool> clearToken();
// Whether no keyring took the token, so it lasts only until the application quits.
bool isTokenKeptForThisRunOnly();

}  // namespace GitLabKeychainStore
