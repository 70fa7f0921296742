/*
 * Fills the CI inspector with runs, jobs and a job log from GitHub or GitLab. Control runs down a
 * chain: opening loads the runs, the first run is selected and loads its jobs, and a job picked by
 * CIRules loads its log. Each load takes a ticket from its own counter, and its answer is dropped
 * if a newer load has begun or the inspector has moved to another repository. m_ciRepositoryID
 * ties these steps to the repository that was active on opening, so it must be set before the
 * first load. Hints and load failures are shown in the place of the log text.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/CIRules.h"
#include "Core/State/CountedFlag.h"
#include "Core/State/HostingRequest.h"

#include <algorithm>

namespace {

using Provider = CIPipelineRunInfo::Provider;

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QString rerunSymbol = QStringLiteral("arrow.clockwise.circle.fill");

}  // namespace

// Tries the one remote address against both providers. Either result may be empty, and both are
// for a remote that is neither, so callers test them before use.
WorkspaceStore::CIRepositoryTarget WorkspaceStore::ciTargetFor(const RepositoryItem& repository) {
    return {.repositoryID = repository.id,
            .github = GitHubService::parseRemote(repository.remoteURL),
            .gitlab = GitLabService::parseRemoteURL(repository.remoteURL, GitLabKeychainStore::configuredHost())};
}

// Looks the repository up by id at each call, so one that has left the library since the inspector
// opened yields nothing.
std::optional<WorkspaceStore::CIRepositoryTarget> WorkspaceStore::ciTargetForRepository(
    const std::optional<QUuid>& repositoryID) const {
    if (!repositoryID) return std::nullopt;
    const auto found = std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                    [&](const RepositoryItem& item) { return item.id == *repositoryID; });
    if (found == m_repositories.cend()) return std::nullopt;
    return ciTargetFor(*found);
}

// Two conditions: no newer load of the same kind, and the same repository in the inspector. With
// no repository the optional is empty and equals no id, so the answer is refused.
bool WorkspaceStore::isCurrentCILoad(const LoadTickets& loads, const LoadTicket& ticket) const {
    return loads.isLatest(ticket) && m_ciRepositoryID == ticket.repositoryID;
}

void WorkspaceStore::openCIInspector(const std::optional<QString>& headSHA, const std::optional<QString>& title) {
    const auto repository = activeRepository();
    const bool isGitLab = repository && ciTargetFor(*repository).gitlab.has_value();
    // A title from the caller wins. Otherwise a repository without a GitLab remote, or no
    // repository at all, gets the GitHub wording.
    setCiInspectorTitle(title.value_or(isGitLab ? QStringLiteral("GitLab CI Pipelines")
                                                : QStringLiteral("GitHub Actions")));
    // Runs, jobs, both selections and the log are emptied before the sheet appears, so it doesn't
    // open on what an earlier repository left behind.
    setCiPipelineRuns({});
    setSelectedCIRunID(std::nullopt);
    setCiJobs({});
    setSelectedCIJobID(std::nullopt);
    setCiJobLogText({});
    // Set before loadCIRuns, which finds its target through this id and checks its answer against
    // it.
    m_ciRepositoryID = repository ? std::optional<QUuid>(repository->id) : std::nullopt;
    setIsCIInspectorSheetPresented(true);
    loadCIRuns(headSHA);
}

// A headSHA limits the runs to one commit; without one the provider is asked with no commit
// filter.
void WorkspaceStore::loadCIRuns(const std::optional<QString>& headSHA) {
    const auto target = ciTargetForRepository(m_ciRepositoryID);
    // Begun before the early return below, so an older load still under way becomes outdated even
    // when this one has nothing to ask. A null id stands in for a missing target.
    const LoadTicket ticket = m_ciRunLoads.begin(target ? target->repositoryID : QUuid());
    if (!target || (!target->github && !target->gitlab)) {
        setCiJobLogText(QStringLiteral("No GitHub or GitLab remote detected for this repository."));
        return;
    }
    // Both callbacks capture this token, which keeps the flag raised while the request is pending.
    // Runs and jobs share the counter, so one of them finishing does not hide that the other is
    // still loading.
    GitOperationToken loading =
        raiseCountedFlag(this, m_runningCIListLoads, [this](bool running) { setIsLoadingCI(running); });

    // GitHub is tried first here and in the choice of request below; the two must agree, or the
    // token would go with the wrong provider's request.
    const Provider provider = target->github ? Provider::github : Provider::gitlab;
    const QString missingTokenMessage =
        provider == Provider::github ? QStringLiteral("Sign in to GitHub in Settings → GitHub to view GitHub Actions logs.")
                                     : QStringLiteral("Sign in to GitLab in Settings → GitLab to view GitLab CI logs.");
    std::function<QList<CIPipelineRunInfo>(const QString&)> request;
    if (target->github) {
        // Captures copies instead of reaching through this, as the request is run later, once a
        // token is at hand.
        request = [service = m_githubService, github = *target->github, headSHA](const QString& token) {
            return service.fetchWorkflowRuns(github.owner, github.repo, headSHA, std::nullopt, token);
        };
    } else {
        // The base address is read now, so a setting changed while the request waits does not
        // affect it.
        request = [gitlab = *target->gitlab, headSHA, baseURL = GitLabKeychainStore::baseURLString()](const QString& token) {
            return GitLabService::fetchProjectPipelines(gitlab, headSHA, std::nullopt, baseURL, token);
        };
    }
    // One of two callbacks continues the work: the first with the answer or its failure, the
    // second when there is no token for the provider.
    requestWithCIToken(
        this, m_gitPool, provider, request,
        [this, ticket, loading](QFuture<QList<CIPipelineRunInfo>> answered) {
            // Stands before the failure check too, so a late error can't overwrite the text of a
            // newer load.
            if (!isCurrentCILoad(m_ciRunLoads, ticket)) return;
            if (const auto failure = hostingRequestFailure(answered)) {
                setCiJobLogText(QStringLiteral("Failed to load CI runs: ") + *failure);
                return;
            }
            const QList<CIPipelineRunInfo> runs = answered.result();
            setCiPipelineRuns(runs);
            // Starts the next step of the chain. An empty list stops it here.
            if (!runs.isEmpty()) selectCIRun(runs.first());
        },
        [this, ticket, loading, missingTokenMessage] {
            if (isCurrentCILoad(m_ciRunLoads, ticket)) setCiJobLogText(missingTokenMessage);
        });
}

// Clears what belonged to the former run before asking for the new one's jobs, so its jobs and log
// are not shown under the new selection.
void WorkspaceStore::selectCIRun(const CIPipelineRunInfo& run) {
    setSelectedCIRunID(run.id);
    setCiJobs({});
    // Besides the display, this turns away a log still on its way for the former run: its callback
    // compares its job id with this one.
    setSelectedCIJobID(std::nullopt);
    setCiJobLogText({});
    const auto target = ciTargetForRepository(m_ciRepositoryID);
    // Taken before the provider check, so jobs requested for the former run are outdated even if
    // this run can't be asked about.
    const LoadTicket ticket = m_ciJobLoads.begin(target ? target->repositoryID : QUuid());
    const bool isGitHub = run.provider == Provider::github;
    // A run of the other provider than the repository's remote has no jobs to ask for.
    if (!target || (isGitHub ? !target->github : !target->gitlab)) return;

    GitOperationToken loading =
        raiseCountedFlag(this, m_runningCIListLoads, [this](bool running) { setIsLoadingCI(running); });
    std::function<QList<CIJobInfo>(const QString&)> request;
    if (isGitHub) {
        request = [service = m_githubService, github = *target->github, runID = run.id](const QString& token) {
            return service.fetchWorkflowJobs(github.owner, github.repo, runID, token);
        };
    } else {
        request = [gitlab = *target->gitlab, runID = run.id, baseURL = GitLabKeychainStore::baseURLString()](
                      const QString& token) { return GitLabService::fetchPipelineJobs(gitlab, runID, baseURL, token); };
    }
    requestWithCIToken(this, m_gitPool, run.provider, request,
                       [this, ticket, loading, run](QFuture<QList<CIJobInfo>> answered) {
                           // The jobs of a run that is no longer selected never replace the shown ones.
                           if (!isCurrentCILoad(m_ciJobLoads, ticket) || m_selectedCIRunID != run.id) return;
                           if (const auto failure = hostingRequestFailure(answered)) {
                               setCiJobLogText(QStringLiteral("Failed to load jobs: ") + *failure);
                               return;
                           }
                           const QList<CIJobInfo> jobs = answered.result();
                           setCiJobs(jobs);
                           // Jumps straight to a job that CIRules picks from the list. If it picks
                           // none, no job is selected and the log stays empty.
                           if (const auto chosen = CIRules::failedLikeJob(jobs)) selectCIJob(*chosen, run.provider);
                       });
}

// The provider is passed in because it comes from the run, and it decides which service is asked
// for the log.
void WorkspaceStore::selectCIJob(const CIJobInfo& job, CIPipelineRunInfo::Provider provider) {
    setSelectedCIJobID(job.id);
    setCiJobLogText({});
    const auto target = ciTargetForRepository(m_ciRepositoryID);
    // Logs have their own tickets, so choosing another job outdates the former log without
    // touching a jobs load.
    const LoadTicket ticket = m_ciLogLoads.begin(target ? target->repositoryID : QUuid());
    const bool isGitHub = provider == Provider::github;
    if (!target || (isGitHub ? !target->github : !target->gitlab)) return;

    // Counted apart from the lists, so a slow log does not make the runs and jobs look as if they
    // were still loading.
    GitOperationToken loading =
        raiseCountedFlag(this, m_runningCILogLoads, [this](bool running) { setIsLoadingCILog(running); });
    std::function<QString(const QString&)> request;
    if (isGitHub) {
        // The client follows GitHub's redirect to its log storage without the token.
        request = [service = m_githubService, github = *target->github, jobID = job.id](const QString& token) {
            return service.fetchWorkflowJobLogs(github.owner, github.repo, jobID, token);
        };
    } else {
        request = [gitlab = *target->gitlab, jobID = job.id, baseURL = GitLabKeychainStore::baseURLString()](
                      const QString& token) { return GitLabService::fetchJobTrace(gitlab, jobID, baseURL, token); };
    }
    // The escapes are stripped as part of the request, so the callback gets text it can show as it
    // is.
    requestWithCIToken(this, m_gitPool, provider,
                       [request](const QString& token) { return CIRules::withoutTerminalEscapes(request(token)); },
                       [this, ticket, loading, jobID = job.id](QFuture<QString> answered) {
                           // A late log (another job chosen meanwhile) never replaces the current one.
                           if (!isCurrentCILoad(m_ciLogLoads, ticket) || m_selectedCIJobID != jobID) return;
                           if (const auto failure = hostingRequestFailure(answered)) {
                               setCiJobLogText(QStringLiteral("Could not fetch job log: ") + *failure);
                               return;
                           }
                           setCiJobLogText(answered.result());
                       });
}

// Re-runs the selected run, then reloads the list for its commit. It does nothing unless the
// selected id is still among the loaded runs.
void WorkspaceStore::rerunSelectedCIRun(bool failedJobsOnly) {
    if (!m_selectedCIRunID) return;
    const auto found = std::find_if(m_ciPipelineRuns.cbegin(), m_ciPipelineRuns.cend(),
                                    [&](const CIPipelineRunInfo& run) { return run.id == *m_selectedCIRunID; });
    if (found == m_ciPipelineRuns.cend()) return;
    // Copied out of the list, which may be replaced by another load before the answer arrives.
    const CIPipelineRunInfo run = *found;
    const auto target = ciTargetForRepository(m_ciRepositoryID);
    const bool isGitHub = run.provider == Provider::github;
    if (!target || (isGitHub ? !target->github : !target->gitlab)) {
        // The run's provider doesn't match the repository's remote, so there is nothing to re-run;
        // the list is refreshed for the run's commit instead.
        loadCIRuns(run.headSHA);
        return;
    }
    std::function<void(const QString&)> request;
    QString successTitle;
    if (isGitHub) {
        request = [service = m_githubService, github = *target->github, runID = run.id, failedJobsOnly](const QString& token) {
            service.rerunWorkflow(github.owner, github.repo, runID, failedJobsOnly, token);
        };
        successTitle = failedJobsOnly ? QStringLiteral("Re-running failed GitHub Actions jobs")
                                      : QStringLiteral("Re-running GitHub Actions workflow");
    } else {
        // The GitLab request takes no failedJobsOnly, so the flag changes neither the call nor the
        // title here.
        request = [gitlab = *target->gitlab, runID = run.id, baseURL = GitLabKeychainStore::baseURLString()](
                      const QString& token) { GitLabService::retryPipeline(gitlab, runID, baseURL, token); };
        // A run with id 812 gives "Retrying GitLab CI pipeline #812".
        successTitle = QStringLiteral("Retrying GitLab CI pipeline #") + QString::number(run.id);
    }
    // No ticket is taken: the re-run happens at the provider whatever the inspector shows
    // meanwhile, so its result is reported in any case.
    requestWithCIToken(this, m_gitPool, run.provider, request,
                       [this, run, successTitle, repositoryID = target->repositoryID](QFuture<void> answered) {
                           if (const auto failure = hostingRequestFailure(answered)) {
                               // Reported as a toast, not in the log text, so the log being read
                               // stays in place.
                               showToast(*failure, failureSymbol, /*isError*/ true);
                               return;
                           }
                           showToast(successTitle, rerunSymbol);
                           // The inspector lists the re-run commit's runs, unless it moved on to another repository.
                           if (m_ciRepositoryID == repositoryID) loadCIRuns(run.headSHA);
                       });
}
