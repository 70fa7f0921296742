/*
 * Finds the active repository's folder, and supersedes its running scoped history load by
 * beginning a new ticket.
 */
#include "Core/State/WorkspaceStore.h"

std::optional<LogicalFolder> WorkspaceStore::activeFolder() const {
    const auto repository = activeRepository();
    return repository ? folder(*repository) : std::nullopt;
}

void WorkspaceStore::discardPendingScopedHistory() {
    if (m_activeRepositoryID) m_scopedHistoryLoads.begin(*m_activeRepositoryID);
}
