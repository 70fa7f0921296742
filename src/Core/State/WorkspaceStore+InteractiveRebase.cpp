/*
 * Loads the plan of an interactive rebase and runs it, both on the git pool, with results taken
 * back on the store. The plan's base and repository are remembered beside its entries, and a run
 * starts only when both match what it was asked for. After the run the repository's state decides
 * between success, a pause on conflicts and a plain failure; then the repository is refreshed and
 * the user is told.
 */
#include "Core/State/WorkFailure.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"

#include <algorithm>

// Opens the planner on `onto` at once with an empty list and fills it when the load ends. The
// plan's base stays unset until then, so runInteractiveRebase refuses a plan that is still loading
// or failed to load.
void WorkspaceStore::openInteractiveRebase(const Commit& onto) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    setInteractiveRebaseBaseCommit(onto);
    setInteractiveRebaseEntries({});
    m_interactiveRebasePlanBaseSHA.reset();
    m_interactiveRebasePlanRepositoryID = repository->id;
    const LoadTicket ticket = m_interactiveRebasePlanLoads.begin(repository->id);
    const QString baseSHA = onto.sha;
    runInBackground(m_gitPool, [actor, baseSHA] { return actor->loadInteractiveRebaseCommits(baseSHA); })
        .then(this,
              [this, ticket, baseSHA](QList<InteractiveRebaseEntry> entries) {
                  // A plan for a base the planner no longer shows is never taken.
                  if (!m_interactiveRebasePlanLoads.isCurrent(ticket, activeRepositoryID())) return;
                  // The ticket covers a newer load or a change of repository; this covers a
                  // planner closed, or turned to another base, while the load ran.
                  if (!interactiveRebaseBaseCommit() || interactiveRebaseBaseCommit()->sha != baseSHA) return;
                  m_interactiveRebasePlanBaseSHA = baseSHA;
                  setInteractiveRebaseEntries(std::move(entries));
              })
        .onFailed(this, [this, ticket](const GitCLIError& error) {
            // A failed load that has been overtaken stays silent, since its error would speak of a
            // plan no longer wanted.
            if (m_interactiveRebasePlanLoads.isCurrent(ticket, activeRepositoryID()))
                showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        });
}

// Runs the plan and answers a future that finishes after the refresh and the toast. A failing
// rebase is reported as a toast, not through the future.
QFuture<void> WorkspaceStore::runInteractiveRebase(const QString& baseSHA, const QList<InteractiveRebaseEntry>& entries) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    // An unset base differs from every SHA, so this also stops a run before any plan has arrived.
    if (m_interactiveRebasePlanBaseSHA != baseSHA || m_interactiveRebasePlanRepositoryID != repository->id) {
        showToast(QStringLiteral("The rebase plan belongs to another commit; open the planner again."),
                  QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        return QtFuture::makeReadyFuture();
    }
    const auto actor = actorFor(*repository);
    const QUuid repositoryID = repository->id;
    // The last continuations hold copies of the token, so it outlives the rebase itself and lasts
    // through the refresh.
    const GitOperationToken busy = beginGitOperation();
    const qsizetype count = entries.size();
    // Whether a failed rebase stopped on conflicts is read from the repository it ran in, right after it
    // stopped: only such a stop waits for the user's resolution; any other (a failing hook, an empty
    // commit) is told in git's words.
    struct Ending {
        QString failure;
        bool pausedOnConflicts = false;
    };
    return runInBackground(m_gitPool, [actor, baseSHA, entries] { actor->executeInteractiveRebase(baseSHA, entries); })
        .then(this,
              [this, actor](QFuture<void> done) {
                  // Taking the future instead of its value lets this step run after a failure too;
                  // an empty description means the rebase succeeded.
                  return runInBackground(m_gitPool, [actor, failure = workFailureDescription(done)] {
                      const bool rebasing = actor->detectOperationState() == RepositoryOperationState::rebasing;
                      return Ending{.failure = failure,
                                    .pausedOnConflicts = !failure.isEmpty() && rebasing && actor->hasUnmergedPaths()};
                  });
              })
        .unwrap()
        .then(this, [this, repositoryID, baseSHA, busy, count](const Ending& ending) -> QFuture<void> {
            // The planner closes when it is this rebase's; one opened since in another repository stays.
            if (m_interactiveRebasePlanRepositoryID == repositoryID && m_interactiveRebasePlanBaseSHA == baseSHA) {
                // Clearing the base happens on failure as well, while the entries and the plan's
                // identity are dropped only on success.
                setInteractiveRebaseBaseCommit(std::nullopt);
                if (ending.failure.isEmpty()) {
                    setInteractiveRebaseEntries({});
                    m_interactiveRebasePlanBaseSHA.reset();
                    m_interactiveRebasePlanRepositoryID.reset();
                }
            }
            // The toast waits for the refresh, so the message appears over the repository's new
            // state.
            return refreshChangedRepository(repositoryID).then(this, [this, repositoryID, busy, count, ending] {
                if (ending.failure.isEmpty()) {
                    showToast(QStringLiteral("Interactive rebase completed (%1 commits)").arg(count),
                              QStringLiteral("arrow.triangle.swap"));
                } else if (ending.pausedOnConflicts) {
                    // The sidebar turns to the working copy only if the user is still in this
                    // repository; the toast is shown either way.
                    if (isActiveRepository(repositoryID)) setSidebarSelection(RepoSidebarDestination::workingCopy());
                    showToast(QStringLiteral("Rebase paused on conflicts \u2014 resolve them in Working Copy and click Continue"),
                              QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                } else {
                    showToast(ending.failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                }
            });
        })
        .unwrap();
}
