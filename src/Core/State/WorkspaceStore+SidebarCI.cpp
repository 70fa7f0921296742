/*
 * Loads the latest CI runs for the active repository's branch, and lets one be opened in the
 * inspector or run again. A refresh builds a request for one service and hands it to
 * requestWithCIToken; the callback stores the runs, and finishSidebarCILoad then frees the
 * repository for its next load. Each load also records in m_sidebarCIRunRepositories which
 * repository its runs were listed for. Opening and rerunning look there before falling back to the
 * active repository, so a run keeps its own repository after the user switches to another.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/CountedFlag.h"
#include "Core/State/HostingRequest.h"

#include <QPair>

namespace {

using Provider = CIPipelineRunInfo::Provider;

constexpr qsizetype sidebarRunLimit = 5;

// GitHub and GitLab number their runs independently, so an id alone could match one of each; the
// provider keeps them apart.
QPair<int, qint64> runKey(const CIPipelineRunInfo& run) { return {int(run.provider), run.id}; }

}  // namespace

void WorkspaceStore::refreshSidebarCIStatus() {
    const auto repository = activeRepository();
    if (!repository) {
        setSidebarCIRuns({});
        m_sidebarCIRepositoryID.reset();
        return;
    }
    const QUuid repositoryID = repository->id;
    // The summary never shows another repository's runs, not even while the new one's load runs.
    if (m_sidebarCIRepositoryID != repositoryID) {
        setSidebarCIRuns({});
        m_sidebarCIRepositoryID = repositoryID;
    }
    const CIRepositoryTarget target = ciTargetFor(*repository);
    // A service counts only when the repository has a target there and a user is signed in to it.
    // If both qualify, GitHub is asked and GitLab is not.
    const bool usesGitHub = target.github && m_githubUser;
    const bool usesGitLab = target.gitlab && m_gitlabUser;
    if (!usesGitHub && !usesGitLab) {
        setSidebarCIRuns({});
        return;
    }
    // Refreshes come with every file change and the services limit requests per hour: one load per
    // repository at a time, and one more after it when asked meanwhile.
    if (m_sidebarCILoading.contains(repositoryID)) {
        m_sidebarCIReloadWanted.insert(repositoryID);
        return;
    }
    m_sidebarCILoading.insert(repositoryID);
    // Loads of different repositories can overlap, so the flag is counted. Both callbacks below
    // capture the token without reading it, just to hold it until the request has been answered.
    GitOperationToken loading =
        raiseCountedFlag(this, m_runningSidebarCILoads, [this](bool running) { setIsLoadingSidebarCI(running); });

    const QString branch = repository->currentBranch;
    std::function<QList<CIPipelineRunInfo>(const QString&)> request;
    if (usesGitHub) {
        request = [service = m_githubService, github = *target.github, branch](const QString& token) {
            auto runs = service.fetchWorkflowRuns(github.owner, github.repo, std::nullopt, branch, token);
            // A branch without runs shows the repository's latest runs instead.
            if (runs.isEmpty()) runs = service.fetchWorkflowRuns(github.owner, github.repo, std::nullopt, std::nullopt, token);
            return runs;
        };
    } else {
        // The base URL is read once, while the request is built, so both fetches go to the same
        // server.
        request = [gitlab = *target.gitlab, branch, baseURL = GitLabKeychainStore::baseURLString()](const QString& token) {
            auto runs = GitLabService::fetchProjectPipelines(gitlab, std::nullopt, branch, baseURL, token);
            if (runs.isEmpty()) runs = GitLabService::fetchProjectPipelines(gitlab, std::nullopt, std::nullopt, baseURL, token);
            return runs;
        };
    }
    requestWithCIToken(
        this, m_gitPool, usesGitHub ? Provider::github : Provider::gitlab, request,
        [this, repositoryID, loading](QFuture<QList<CIPipelineRunInfo>> answered) {
            // A failed load keeps the list as it is, without a word.
            if (!hostingRequestFailure(answered) && m_activeRepositoryID == repositoryID) {
                // The count is capped by the list's own size because first() must not be asked for
                // more than there is: 3 runs stay 3, 30 become 5.
                const QList<CIPipelineRunInfo> runs = answered.result().first(
                    std::min(answered.result().size(), sidebarRunLimit));
                for (const CIPipelineRunInfo& run : runs) m_sidebarCIRunRepositories.insert(runKey(run), repositoryID);
                setSidebarCIRuns(runs);
            }
            // This runs after a failure too. Otherwise the repository would stay in
            // m_sidebarCILoading and its later refreshes would return early.
            finishSidebarCILoad(repositoryID);
        },
        [this, repositoryID, loading] { finishSidebarCILoad(repositoryID); });
}

void WorkspaceStore::finishSidebarCILoad(const QUuid& repositoryID) {
    // The entry has to go before the refresh below, which would otherwise find a load under way
    // and merely note another wish.
    m_sidebarCILoading.remove(repositoryID);
    // The wish is removed first, so it is cleared even when another repository is active by now.
    // Three refreshes during one load lead to a single further load.
    if (m_sidebarCIReloadWanted.remove(repositoryID) && m_activeRepositoryID == repositoryID) refreshSidebarCIStatus();
}

void WorkspaceStore::openSidebarCIRun(const CIPipelineRunInfo& run) {
    const QString provider =
        run.provider == Provider::gitlab ? QStringLiteral("GitLab CI") : QStringLiteral("GitHub Actions");
    setCiInspectorTitle(provider + QStringLiteral(" \u2014 ") + run.name);
    setCiPipelineRuns(m_sidebarCIRuns.isEmpty() ? QList<CIPipelineRunInfo>{run} : m_sidebarCIRuns);
    // The inspector addresses the repository the run was listed for, and no runs load still under way
    // may replace this list.
    m_ciRepositoryID = m_sidebarCIRunRepositories.contains(runKey(run))
                           ? std::optional<QUuid>(m_sidebarCIRunRepositories.value(runKey(run)))
                           : m_activeRepositoryID;
    m_ciRunLoads.begin(m_ciRepositoryID.value_or(QUuid()));
    setIsCIInspectorSheetPresented(true);
    selectCIRun(run);
}

void WorkspaceStore::rerunSidebarCIRun(const CIPipelineRunInfo& run, bool failedOnly) {
    const std::optional<QUuid> repositoryID = m_sidebarCIRunRepositories.contains(runKey(run))
                                                  ? std::optional<QUuid>(m_sidebarCIRunRepositories.value(runKey(run)))
                                                  : m_activeRepositoryID;
    const auto target = ciTargetForRepository(repositoryID);
    const bool isGitHub = run.provider == Provider::github;
    // Without a target on the run's own service nothing is sent; the list is only refreshed.
    if (!target || (isGitHub ? !target->github : !target->gitlab)) {
        refreshSidebarCIStatus();
        return;
    }
    std::function<void(const QString&)> request;
    QString successTitle;
    if (isGitHub) {
        request = [service = m_githubService, github = *target->github, runID = run.id, failedOnly](const QString& token) {
            service.rerunWorkflow(github.owner, github.repo, runID, failedOnly, token);
        };
        successTitle = failedOnly ? QStringLiteral("Re-running failed jobs for ") + run.name
                                  : QStringLiteral("Re-running ") + run.name;
    } else {
        // failedOnly plays no part for GitLab: the retry call takes no such choice.
        request = [gitlab = *target->gitlab, runID = run.id, baseURL = GitLabKeychainStore::baseURLString()](
                      const QString& token) { GitLabService::retryPipeline(gitlab, runID, baseURL, token); };
        successTitle = QStringLiteral("Retrying GitLab pipeline #") + QString::number(run.id);
    }
    requestWithCIToken(this, m_gitPool, run.provider, request, [this, successTitle](QFuture<void> answered) {
        if (const auto failure = hostingRequestFailure(answered)) {
            showToast(*failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
            return;
        }
        showToast(successTitle, QStringLiteral("arrow.clockwise.circle.fill"));
        // This refreshes the repository that is active when the answer arrives, which need not be
        // the one the run belongs to.
        refreshSidebarCIStatus();
    });
}
