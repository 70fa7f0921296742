/*
 * Fetches, pulls or switches branches in the repositories of a folder, and opens them as tabs. A
 * batch lists its targets and ids up front, walks them on the git pool into one result each, and
 * hands the list to finishFolderBatch, which stores it, refreshes the repositories and then runs
 * the batch's report. The token from beginFolderBatch travels through these steps to the report,
 * so the batch counts as running until then. Opening tabs is no such batch and runs directly.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/Models/CountedNoun.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/CountedFlag.h"
#include "Core/State/MissingRepositories.h"
#include "Core/State/OutcomeTexts.h"

#include <algorithm>
#include <memory>

// Every batch walks its folder's repositories strictly one after another on one pool thread, so at most
// one git process runs for it at a time, and its results come out in folder order. A failure in one
// repository becomes its result and the walk goes on.

namespace {

const QString warningSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QString doneSymbol = QStringLiteral("checkmark.circle.fill");

// What the walk needs of a repository, taken before it starts: the pool thread works from this
// copy of the name and the shared actor, and does not go back to the store's list.
struct BatchTarget {
    QString name;
    std::shared_ptr<RepositoryActor> actor;
};

using Status = FolderBatchRepoResult::Status;

FolderBatchRepoResult resultFor(const BatchTarget& target, Status status, const QString& message) {
    return FolderBatchRepoResult{.repoName = target.name, .status = status, .message = message};
}

// The results of that status; with a message, only those that say it.
qsizetype countOf(const QList<FolderBatchRepoResult>& results, Status status, const QString& message = {}) {
    return std::count_if(results.cbegin(), results.cend(), [status, &message](const FolderBatchRepoResult& result) {
        return result.status == status && (message.isEmpty() || result.message == message);
    });
}

QString number(qsizetype value) { return QString::number(value); }

FolderBatchRepoResult fetchOne(const BatchTarget& target) {
    try {
        // The only skip a fetch can give, which lets the summary call every skipped repository one
        // without a remote.
        if (!target.actor->fetchAll()) return resultFor(target, Status::skipped, OutcomeTexts::noRemoteToFetch());
        return resultFor(target, Status::succeeded, QStringLiteral("Fetched origin"));
    } catch (const GitCLIError& error) {
        return resultFor(target, Status::failed, error.errorDescription());
    }
}

// This text and the next are also keys: the pull summary finds diverged and up-to-date
// repositories by comparing messages with them. A result worded differently would be counted as
// dirty or as pulled.
const QString divergedSkip = QStringLiteral("Skipped (diverged from its upstream)");
const QString upToDateMessage = OutcomeTexts::alreadyUpToDateWith({});

// A batch pull only fast-forwards: a repository whose branch and upstream both have commits of their own is
// left for the person to merge or rebase.
FolderBatchRepoResult pullOneIfClean(const BatchTarget& target) {
    // Checked before the pull, so that a single uncommitted change is enough to leave the
    // repository alone. Three of them give "Skipped (3 uncommitted changes)".
    const auto summary = target.actor->quickDirtyAndBranchSummary();
    if (summary.dirtyCount > 0)
        return resultFor(
            target, Status::skipped,
            QStringLiteral("Skipped (") + number(summary.dirtyCount) + QStringLiteral(" uncommitted changes)"));
    try {
        switch (target.actor->pullFastForwardOnly()) {
        case RepositoryActor::FastForwardPull::diverged:
            return resultFor(target, Status::skipped, divergedSkip);
        case RepositoryActor::FastForwardPull::alreadyUpToDate:
            return resultFor(target, Status::succeeded, upToDateMessage);
        case RepositoryActor::FastForwardPull::fastForwarded:
            // Only a pull that moved the branch gets past the switch to the "Pulled" message.
            break;
        }
        // The branch name was read before the pull; a fast-forward moves the branch but does not
        // change which one is checked out.
        return resultFor(target, Status::succeeded, QStringLiteral("Pulled ") + summary.currentBranch);
    } catch (const GitCLIError& error) {
        return resultFor(target, Status::failed, error.errorDescription());
    }
}

// A refused checkout of a branch that exists (locally, or on a remote where git would track it) stays a
// failure: creating a new branch from HEAD would hide that the existing one was never switched to. A name
// that is no branch is never checked out: git would detach HEAD on a tag or a commit of that name.
FolderBatchRepoResult switchOne(const BatchTarget& target, const QString& name, bool createIfMissing) {
    // A switch done before the post-checkout hook failed succeeded; the hook's words go with it.
    const auto switched = [&target](const QString& message, const std::optional<QString>& hookWarning) {
        // withHookWarning works on a toast, so the message is wrapped as a title and the title is
        // taken out again.
        return resultFor(target, Status::succeeded,
                         OutcomeTexts::withHookWarning(ToastMessage{.title = message}, hookWarning).title);
    };
    try {
        // The remote is asked only when there is no local branch of that name. For an existing
        // branch, createIfMissing changes nothing but the wording.
        if (target.actor->hasLocalBranch(name) || target.actor->hasRemoteTrackingBranch(name)) {
            const auto hookWarning = target.actor->checkoutBranch(name);
            return switched(
                (createIfMissing ? QStringLiteral("Switched to existing ") : QStringLiteral("Switched to ")) + name,
                hookWarning);
        }
        if (!createIfMissing)
            return resultFor(target, Status::failed,
                             QStringLiteral("No branch named \u201C") + name + QStringLiteral("\u201D"));
        // Creating also checks the branch out, so a hook can complain here too, and its words are
        // added in the same way.
        return switched(QStringLiteral("Created & checked out ") + name,
                        target.actor->createBranch(name, /*checkout*/ true));
    } catch (const GitCLIError& error) {
        return resultFor(target, Status::failed, error.errorDescription());
    }
}

QList<QUuid> idsOf(const QList<RepositoryItem>& repositories) {
    QList<QUuid> ids;
    for (const RepositoryItem& repository : repositories) ids.append(repository.id);
    return ids;
}

// Looks the actors up on the caller's thread, before the walk is handed to the pool.
QList<BatchTarget> batchTargets(WorkspaceStore& store, const QList<RepositoryItem>& repositories) {
    QList<BatchTarget> targets;
    for (const RepositoryItem& repository : repositories) targets.append({repository.name, store.actorFor(repository)});
    return targets;
}

using EachRepository = std::function<FolderBatchRepoResult(const BatchTarget&)>;

// Runs `each` for the targets one after another on `pool`, in order.
QFuture<QList<FolderBatchRepoResult>> walk(QThreadPool& pool, const QList<BatchTarget>& targets, EachRepository each) {
    // The lambda owns its copy of the targets and the function, since the caller returns long
    // before the walk ends.
    return runInBackground(pool, [targets, each = std::move(each)] {
        QList<FolderBatchRepoResult> results;
        // One result for each target in the same order, so results.size() is also the number of
        // repositories walked.
        for (const BatchTarget& target : targets) results.append(each(target));
        return results;
    });
}

}  // namespace

GitOperationToken WorkspaceStore::beginFolderBatch() {
    // Counted rather than a plain flag, because batches may overlap: one that ends must not mark
    // another as finished. The caller has to keep the token for as long as its batch should count
    // as running.
    return raiseCountedFlag(this, m_runningFolderBatches, [this](bool raised) { setIsRunningFolderBatch(raised); });
}

QFuture<void> WorkspaceStore::finishFolderBatch(const QList<QUuid>& repositoryIDs,
                                                const QList<FolderBatchRepoResult>& results,
                                                std::function<void()> report) {
    // Set before any refresh starts, so the results can be read while the repositories are still
    // reloading.
    setLastFolderBatchResults(results);
    // The repositories the batch ran in, as they were when it started, whichever is shown or filed where now.
    QFuture<void> shownReloaded = QtFuture::makeReadyFuture();
    // All repositories are refreshed, but the report waits only for the one on show. If that one
    // was not in the batch, the ready future from above lets the report go ahead without waiting
    // for a reload.
    for (const QUuid& id : repositoryIDs) {
        QFuture<void> reloaded = refreshChangedRepository(id);
        if (isActiveRepository(id)) shownReloaded = reloaded;
    }
    return shownReloaded.then(this, std::move(report));
}

void WorkspaceStore::batchFetchFolder(const LogicalFolder& folder) {
    const QList<RepositoryItem> repos = repositories(folder.id);
    if (repos.isEmpty()) {
        showToast(QStringLiteral("Folder \u201C") + folder.name + QStringLiteral("\u201D has no repositories."),
                  QStringLiteral("folder"), /*isError*/ true);
        return;
    }
    // Taken after the check for an empty folder, so the running flag is not raised for a batch
    // that does nothing.
    const GitOperationToken busy = beginFolderBatch();
    showToast(QStringLiteral("Fetching ") +
                  countedNoun(repos.size(), QStringLiteral("repository"), QStringLiteral("repositories")) +
                  QStringLiteral(" in ") + folder.name + QStringLiteral("\u2026"),
              QStringLiteral("arrow.down.circle"));
    auto fetched = walk(m_gitPool, batchTargets(*this, repos), fetchOne);
    // The ids are captured now, as the folder may hold other repositories by the time the walk is
    // done.
    fetched.then(this, [this, folder, ids = idsOf(repos), busy](const QList<FolderBatchRepoResult>& results) {
        finishFolderBatch(ids, results, [this, folder, results, busy] {
            const qsizetype fetched = countOf(results, Status::succeeded);
            const qsizetype failed = countOf(results, Status::failed);
            const qsizetype skipped = countOf(results, Status::skipped);
            // A skipped repository also rules out "Fetched all", even when nothing failed.
            if (failed == 0 && skipped == 0) {
                showToast(QStringLiteral("Fetched all ") + countedNoun(fetched, QStringLiteral("repo"), QStringLiteral("repos")) +
                              QStringLiteral(" in ") + folder.name,
                          doneSymbol);
                return;
            }
            QStringList notFetched;
            if (failed > 0) notFetched.append(number(failed) + QStringLiteral(" failed"));
            if (skipped > 0) notFetched.append(number(skipped) + QStringLiteral(" without a remote"));
            // With five repositories in "Work", three fetched, one failed and one without a
            // remote, this reads "Fetched 3/5 in Work (1 failed, 1 without a remote)". It is an
            // error only if something failed and nothing was fetched; if all were skipped it stays
            // a plain warning.
            showToast(QStringLiteral("Fetched ") + number(fetched) + QStringLiteral("/") + number(results.size()) +
                          QStringLiteral(" in ") + folder.name + QStringLiteral(" (") +
                          notFetched.join(QStringLiteral(", ")) + QStringLiteral(")"),
                      warningSymbol, /*isError*/ failed > 0 && fetched == 0);
        });
    });
}

void WorkspaceStore::batchPullCleanReposInFolder(const LogicalFolder& folder) {
    const QList<RepositoryItem> repos = repositories(folder.id);
    // An empty folder ends silently here, while the fetch says so in a toast.
    if (repos.isEmpty()) return;
    const GitOperationToken busy = beginFolderBatch();
    showToast(QStringLiteral("Pulling clean repositories in ") + folder.name + QStringLiteral("\u2026"),
              QStringLiteral("arrow.down.to.line"));
    auto pulled = walk(m_gitPool, batchTargets(*this, repos), pullOneIfClean);
    pulled.then(this, [this, folder, ids = idsOf(repos), busy](const QList<FolderBatchRepoResult>& results) {
        finishFolderBatch(ids, results, [this, folder, results, busy] {
            const qsizetype upToDate = countOf(results, Status::succeeded, upToDateMessage);
            // Up-to-date repositories count as succeeded too, so they are taken off: six succeeded
            // with four up to date leave two pulled.
            const qsizetype pulled = countOf(results, Status::succeeded) - upToDate;
            const qsizetype failed = countOf(results, Status::failed);
            const qsizetype diverged = countOf(results, Status::skipped, divergedSkip);
            QString title = QStringLiteral("Folder ") + folder.name + QStringLiteral(": ") + number(pulled) +
                            QStringLiteral(" pulled, ");
            if (upToDate > 0) title += number(upToDate) + QStringLiteral(" up to date, ");
            // A pull skips for two reasons only, so what is not diverged is dirty. Two pulled,
            // four up to date, one dirty and one diverged in "Work" give "Folder Work: 2 pulled, 4
            // up to date, 1 dirty skipped, 1 diverged".
            title += number(countOf(results, Status::skipped) - diverged) + QStringLiteral(" dirty skipped");
            if (diverged > 0) title += QStringLiteral(", ") + number(diverged) + QStringLiteral(" diverged");
            if (failed > 0) title += QStringLiteral(", ") + number(failed) + QStringLiteral(" failed");
            // Repositories that were up to date do not soften a failure: with none pulled and one
            // failed the toast is an error.
            showToast(title, failed > 0 ? warningSymbol : doneSymbol, /*isError*/ failed > 0 && pulled == 0);
        });
    });
}

// Shows no toast of its own: the caller gets the results through the future, once they are stored
// and the active repository, if it took part, has reloaded.
QFuture<QList<FolderBatchRepoResult>> WorkspaceStore::batchBranchOperationInFolder(const LogicalFolder& folder,
                                                                                   const QSet<QUuid>& repoIDs,
                                                                                   const QString& branchName,
                                                                                   bool createIfMissing) {
    // Outer whitespace goes and each inner space becomes a hyphen: " my new branch " is used as
    // "my-new-branch".
    QString name = branchName.trimmed();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    // A blank name ends here with an empty list, and the results of the last batch stay in place.
    if (name.isEmpty()) return QtFuture::makeReadyFuture(QList<FolderBatchRepoResult>{});
    QList<RepositoryItem> selected;
    // Walking the folder rather than the set keeps the results in folder order and ignores ids
    // that are not in this folder.
    for (const RepositoryItem& repository : repositories(folder.id))
        if (repoIDs.contains(repository.id)) selected.append(repository);
    const GitOperationToken busy = beginFolderBatch();
    // A name git refuses runs nothing that changes a repository; every chosen row says why.
    return walk(m_gitPool, batchTargets(*this, selected),
                [name, createIfMissing](const BatchTarget& target) {
                    // Asked before switchOne, so that a refused name never reaches a checkout or a
                    // branch creation.
                    if (const auto problem = target.actor->branchNameProblem(name))
                        return resultFor(target, Status::failed, *problem);
                    return switchOne(target, name, createIfMissing);
                })
        .then(this,
              [this, ids = idsOf(selected), busy](const QList<FolderBatchRepoResult>& results) {
                  // The empty report exists to hold the token until the reload is done. This step
                  // returns a future itself, which unwrap() flattens so that the caller waits for
                  // the inner one.
                  return finishFolderBatch(ids, results, [busy] {}).then([results] { return results; });
              })
        .unwrap();
}

void WorkspaceStore::openAllReposInFolderAsTabs(const LogicalFolder& folder) {
    const QList<RepositoryItem> repos = repositories(folder.id);
    if (repos.isEmpty()) return;
    // Each folder is looked at now: one that has gone opens no tab and is named, one that is back opens.
    QList<QUuid> present;
    QStringList missing;
    for (const RepositoryItem& repository : repos) {
        // True means that the folder is missing; the call also updates the repository's mark.
        if (MissingRepositories::updateMark(*this, repository))
            missing.append(QStringLiteral("\u201C") + repository.name + QStringLiteral("\u201D"));
        else
            present.append(repository.id);
    }
    const QString missingPart =
        missing.isEmpty() ? QString() : QStringLiteral("; folder missing: ") + missing.join(QStringLiteral(", "));
    // With every folder gone, the open tabs and the shown repository stay as they are.
    if (present.isEmpty()) {
        showToast(QStringLiteral("Nothing opened from ") + folder.name + missingPart, warningSymbol, /*isError*/ true);
        return;
    }
    // Repositories that already have a tab keep it where it is; the others are added at the end in
    // folder order.
    mutateOpenTabRepositoryIDs([&present](QList<QUuid>& tabs) {
        for (const QUuid& id : present)
            if (!tabs.contains(id)) tabs.append(id);
    });
    // The first folder found present is shown, which need not be the first in the list.
    openRepository(present.first());
    persistWorkspace();
    showToast(QStringLiteral("Opened ") + countedNoun(present.size(), QStringLiteral("repo"), QStringLiteral("repos")) +
                  QStringLiteral(" from ") + folder.name + QStringLiteral(" in tabs") + missingPart,
              missing.isEmpty() ? QStringLiteral("macwindow.badge.plus") : warningSymbol);
}
