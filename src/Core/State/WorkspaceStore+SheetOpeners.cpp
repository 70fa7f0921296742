/*
 * Raises the flags that present the store's sheets and answers a few other requests at once,
 * without doing any work. Only openSidebarCIRun prepares state first: it sets the inspector's
 * title and run list before the flag that shows them.
 */
#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::openWorktreesManager() { setIsWorktreesSheetPresented(true); }

void WorkspaceStore::openLFSManager() { setIsLFSSheetPresented(true); }

void WorkspaceStore::openCompareSheet(const std::optional<QString>&, const std::optional<QString>&) {
    setIsCompareSheetPresented(true);
}

void WorkspaceStore::openRepositoryAnalytics() { setIsAnalyticsSheetPresented(true); }

void WorkspaceStore::openCIInspector(const std::optional<QString>&, const std::optional<QString>&) {
    setIsCIInspectorSheetPresented(true);
}

// The future is already finished when returned, so a caller that chains on it is not kept waiting
// for a load.
QFuture<void> WorkspaceStore::loadPRReviewDetails(const GitHubPullRequest&) { return QtFuture::makeReadyFuture(); }

QFuture<void> WorkspaceStore::loadMRReviewDetails(const GitLabMergeRequest&) { return QtFuture::makeReadyFuture(); }

void WorkspaceStore::refreshRepositoryAnalytics() {}

// Nobody can sign in to a hosting service yet, so there are no runs to show.
void WorkspaceStore::refreshSidebarCIStatus() { setSidebarCIRuns({}); }

void WorkspaceStore::openSidebarCIRun(const CIPipelineRunInfo& run) {
    const QString provider = run.provider == CIPipelineRunInfo::Provider::gitlab ? QStringLiteral("GitLab CI")
                                                                                 : QStringLiteral("GitHub Actions");
    setCiInspectorTitle(provider + QStringLiteral(" \u2014 ") + run.name);
    // With an empty sidebar list the given run becomes a list of one, so the inspector gets at
    // least one entry.
    setCiPipelineRuns(m_sidebarCIRuns.isEmpty() ? QList<CIPipelineRunInfo>{run} : m_sidebarCIRuns);
    setIsCIInspectorSheetPresented(true);
}

void WorkspaceStore::rerunSidebarCIRun(const CIPipelineRunInfo&, bool) { refreshSidebarCIStatus(); }
