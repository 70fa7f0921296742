#include "Core/State/WorkspaceStore.h"

#include "Core/State/ElementWithID.h"

#include <QUrl>

std::optional<LogicalFolder> WorkspaceStore::activeFolder() const {
    const auto repository = activeRepository();
    if (!repository || !repository->logicalFolderID) return std::nullopt;
    return elementWithID(m_logicalFolders, *repository->logicalFolderID);
}

QFuture<void> WorkspaceStore::refreshPullRequests(bool /*silent*/) {
    return QtFuture::makeReadyFuture();
}

QFuture<void> WorkspaceStore::refreshMergeRequests(bool /*silent*/) {
    return QtFuture::makeReadyFuture();
}

void WorkspaceStore::discardPendingScopedHistory() {
    if (m_activeRepositoryID) m_scopedHistoryLoads.begin(*m_activeRepositoryID);
}

void WorkspaceStore::handleIncomingURL(const QUrl& /*url*/) {}
