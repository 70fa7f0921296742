/*
 * Hands a link to the desktop's URL handler: the text overload screens the string first, then
 * passes a strictly parsed QUrl to the other overload, which checks validity and scheme itself.
 */
#include "UI/GitHub/GitHubLinks.h"

#include "Core/GitHub/GitHubService.h"
#include "Core/State/WorkspaceStore.h"

#include <QDesktopServices>

void openGitHubLink(WorkspaceStore& store, const QString& link) {
    if (!GitHubService::isOpenableLink(link)) return;
    openGitHubLink(store, QUrl(link, QUrl::StrictMode));
}

void openGitHubLink(WorkspaceStore& store, const QUrl& link) {
    if (!link.isValid() || link.scheme() != u"https") return;
    if (!QDesktopServices::openUrl(link)) {
        store.showToast(QStringLiteral("Could not open ") + link.toDisplayString() + QStringLiteral(" in the browser"),
                        QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
    }
}
