#include "Core/State/WorkFailure.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"

#include <algorithm>

void WorkspaceStore::openInteractiveRebase(const Commit& onto) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    setInteractiveRebaseBaseCommit(onto);
    setInteractiveRebaseEntries({});
    m_interactiveRebasePlanBaseSHA.reset();
    const LoadTicket ticket = m_interactiveRebasePlanLoads.begin(repository->id);
    const QString baseSHA = onto.sha;
    runInBackground(m_gitPool, [actor, baseSHA] { return actor->loadInteractiveRebaseCommits(baseSHA); })
        .then(this,
              [this, ticket, baseSHA](QList<InteractiveRebaseEntry> entries) {
                  // A plan for a base the planner no longer shows is never taken.
                  if (!m_interactiveRebasePlanLoads.isCurrent(ticket, activeRepositoryID())) return;
                  if (!interactiveRebaseBaseCommit() || interactiveRebaseBaseCommit()->sha != baseSHA) return;
                  m_interactiveRebasePlanBaseSHA = baseSHA;
                  setInteractiveRebaseEntries(std::move(entries));
              })
        .onFailed(this, [this, ticket](const GitCLIError& error) {
            if (m_interactiveRebasePlanLoads.isCurrent(ticket, activeRepositoryID()))
                showToast(error.errorDescription(), QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        });
}

QFuture<void> WorkspaceStore::runInteractiveRebase(const QString& baseSHA, const QList<InteractiveRebaseEntry>& entries) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    if (m_interactiveRebasePlanBaseSHA != baseSHA) {
        showToast(QStringLiteral("The rebase plan belongs to another commit; open the planner again."),
                  QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        return QtFuture::makeReadyFuture();
    }
    const auto actor = actorFor(*repository);
    const GitOperationToken busy = beginGitOperation();
    const qsizetype count = entries.size();
    return runInBackground(m_gitPool, [actor, baseSHA, entries] { actor->executeInteractiveRebase(baseSHA, entries); })
        .then(this, [this, busy, count](QFuture<void> done) -> QFuture<void> {
            const QString failure = workFailureDescription(done);
            setInteractiveRebaseBaseCommit(std::nullopt);
            if (failure.isEmpty()) {
                setInteractiveRebaseEntries({});
                m_interactiveRebasePlanBaseSHA.reset();
                return refreshActiveRepository(/*silent*/ true).then(this, [this, busy, count] {
                    showToast(QStringLiteral("Interactive rebase completed (%1 commits)").arg(count),
                              QStringLiteral("arrow.triangle.swap"));
                });
            }
            return refreshActiveRepository(/*silent*/ true).then(this, [this, busy, failure] {
                // Only a stop with unmerged paths waits for the user's resolution; any other stop (a
                // failing hook, an empty commit) is told in git's words.
                const auto repository = activeRepository();
                const bool pausedOnConflicts =
                    activeOperationState() == RepositoryOperationState::rebasing && repository
                    && std::any_of(repository->workingCopyFiles.begin(), repository->workingCopyFiles.end(),
                                   [](const FileChange& file) { return file.status == FileStatus::conflicted; });
                if (pausedOnConflicts) {
                    setSidebarSelection(RepoSidebarDestination::workingCopy());
                    showToast(QStringLiteral("Rebase paused on conflicts \u2014 resolve them in Working Copy and click Continue"),
                              QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                } else {
                    showToast(failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                }
            });
        })
        .unwrap();
}
