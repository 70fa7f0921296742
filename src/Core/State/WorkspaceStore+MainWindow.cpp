#include "Core/State/WorkspaceStore.h"

#include <QUrl>

std::optional<LogicalFolder> WorkspaceStore::activeFolder() const {
    const auto repository = activeRepository();
    return repository ? folder(*repository) : std::nullopt;
}

void WorkspaceStore::discardPendingScopedHistory() {
    if (m_activeRepositoryID) m_scopedHistoryLoads.begin(*m_activeRepositoryID);
}

void WorkspaceStore::handleIncomingURL(const QUrl& /*url*/) {}
