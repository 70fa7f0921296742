/*
 * Opens a web address in the browser only if it is https and on the configured GitLab host.
 */
#include "UI/GitLab/GitLabWebLinks.h"

#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/State/WorkspaceStore.h"

#include <QDesktopServices>
#include <QUrl>

namespace GitLabWebLinks {

bool isOpenable(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" &&
           url.host().toLower() == GitLabKeychainStore::configuredHost();
}

void open(WorkspaceStore& store, const QString& address) {
    // A refused address is dropped silently; the toast is for a browser that fails to start.
    if (!isOpenable(address)) return;
    if (!QDesktopServices::openUrl(QUrl(address)))
        store.showToast(QStringLiteral("Could not open the browser for ") + address,
                        QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
}

}  // namespace GitLabWebLinks
