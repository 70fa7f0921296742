#include "Core/State/WorkspaceStore.h"

#include "Core/State/CountedFlag.h"

namespace {

constexpr int analyticsCommitLimit = 1500;

}  // namespace

void WorkspaceStore::openRepositoryAnalytics() {
    setIsAnalyticsSheetPresented(true);
    refreshRepositoryAnalytics();
}

void WorkspaceStore::refreshRepositoryAnalytics() {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    const LoadTicket ticket = m_analyticsLoads.begin(repository->id);
    // Raised while any load runs: a load dropped as late never lowers it under a newer one.
    GitOperationToken loading = raiseCountedFlag(this, m_runningAnalyticsLoads,
                                                 [this](bool running) { setIsLoadingAnalytics(running); });
    runInBackground(m_gitPool, [actor] { return actor->loadRepositoryAnalytics(analyticsCommitLimit); })
        .then(this, [this, ticket, loading](const RepoAnalyticsSnapshot& snapshot) {
            // Figures of a repository that is no longer shown, or of an older request, are dropped.
            if (!m_analyticsLoads.isCurrent(ticket, m_activeRepositoryID)) return;
            setAnalyticsRepositoryID(ticket.repositoryID);
            setAnalyticsSnapshot(snapshot);
        });
}
