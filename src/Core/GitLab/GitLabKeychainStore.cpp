#include "Core/GitLab/GitLabKeychainStore.h"

#include "Core/GitLab/GitLabService.h"

#include <QSettings>
#include <QUrl>

namespace GitLabKeychainStore {

QString baseURLString() {
    QString address = QSettings().value(QLatin1String(baseURLKey)).toString().trimmed();
    if (address.isEmpty()) return GitLabService::publicInstanceURL.toString();
    if (address.endsWith(u'/')) address.chop(1);
    return address;
}

QString configuredHost() {
    const QUrl url(baseURLString());
    if (!url.isValid() || url.host().isEmpty()) return GitLabService::publicHost.toString();
    return url.host().toLower();
}

}  // namespace GitLabKeychainStore
