/*
 * Reads and writes the instance address through QSettings and the access token through
 * SecretStore, keeping no copy of either here, and fills in the public instance where no address
 * is set.
 */
#include "Core/GitLab/GitLabKeychainStore.h"

#include "Core/GitLab/GitLabService.h"
#include "Core/Platform/SecretStore.h"

#include <QSettings>
#include <QUrl>

namespace GitLabKeychainStore {

QString baseURLString() {
    QString address = QSettings().value(QLatin1String(baseURLKey)).toString().trimmed();
    if (address.isEmpty()) return GitLabService::publicInstanceURL.toString();
    if (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString normalisedBaseURL(const QString& address) {
    QString normalised = address.trimmed();
    if (normalised.endsWith(u'/')) normalised.chop(1);
    // Tested after the slash is cut, so a lone "/" also becomes the public instance.
    if (normalised.isEmpty()) normalised = GitLabService::publicInstanceURL.toString();
    return normalised;
}

void setBaseURLString(const QString& address) {
    QSettings().setValue(QLatin1String(baseURLKey), normalisedBaseURL(address));
}

QString configuredHost() {
    const QUrl url(baseURLString());
    // An address without a scheme, such as "git.example.org", parses as a relative path with no
    // host and so yields the public host.
    if (!url.isValid() || url.host().isEmpty()) return GitLabService::publicHost.toString();
    return url.host().toLower();
}

QFuture<void> saveToken(const QString& token) {
    const QString trimmed = token.trimmed();
    // Wrapping in QFuture<void> drops clearToken's result, so a caller can't tell from this future
    // whether the removal worked.
    if (trimmed.isEmpty()) return QFuture<void>(clearToken());
    // One write replaces the item in place, so a failed write never loses the token stored before.
    return QFuture<void>(SecretStore::write(tokenService.toString(), tokenAccount.toString(), trimmed));
}

QFuture<QString> loadToken() {
    return SecretStore::read(tokenService.toString(), tokenAccount.toString())
        .then(QtFuture::Launch::Sync, [](const std::optional<QString>& token) { return token.value_or(QString()); });
}

QFuture<bool> clearToken() { return SecretStore::remove(tokenService.toString(), tokenAccount.toString()); }

bool isTokenKeptForThisRunOnly() {
    return SecretStore::isKeptForThisRunOnly(tokenService.toString(), tokenAccount.toString());
}

}  // namespace GitLabKeychainStore
