#include "Core/State/WorkspaceStore.h"

#include "Core/Models/BranchRef.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/CountedFlag.h"
#include "Core/State/OutcomeTexts.h"
#include "Core/State/WorkFailure.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

const QString warningSymbol = QStringLiteral("exclamationmark.triangle.fill");

// How a restack run ended, decided off the main thread once its last step is known.
enum class RestackEnding { completed, pausedOnConflict, failed };

}  // namespace

GitOperationToken WorkspaceStore::beginBranchStackDetection() {
    return raiseCountedFlag(this, m_runningBranchStackDetections,
                            [this](bool raised) { setIsLoadingBranchStack(raised); });
}

bool WorkspaceStore::stackBelongsToActiveRepository() const {
    return m_branchStackRepositoryID && m_branchStackRepositoryID == activeRepositoryID();
}

void WorkspaceStore::openStackedBranchesSheet() {
    setIsStackedBranchesSheetPresented(true);
    if (m_activeRepositoryID) m_restackLogs.remove(*m_activeRepositoryID);
    showActiveRestackLog();
    refreshBranchStack();
}

void WorkspaceStore::showActiveRestackLog() {
    setRestackResults(m_activeRepositoryID ? m_restackLogs.value(*m_activeRepositoryID) : QList<RestackStepResult>{});
}

void WorkspaceStore::refreshBranchStack() {
    const auto repository = activeRepository();
    if (!repository) return;
    QList<Branch> localBranches;
    for (const Branch& branch : repository->branches)
        if (!branch.isRemote) localBranches.append(branch);
    const auto ticket = m_branchStackLoads.begin(repository->id);
    const GitOperationToken loading = beginBranchStackDetection();
    runInBackground(m_gitPool, [actor = actorFor(*repository), localBranches, current = repository->currentBranch] {
        return actor->detectBranchStack(localBranches, current);
    }).then(this, [this, ticket, loading](const QList<StackedBranchNode>& nodes) {
        // A detection for a repository no longer active, or overtaken by a newer one, is dropped.
        if (!m_branchStackLoads.isCurrent(ticket, activeRepositoryID())) return;
        m_branchStackRepositoryID = ticket.repositoryID;
        setStackedBranchNodes(nodes);
    });
}

void WorkspaceStore::restackAllBranches() {
    const auto repository = activeRepository();
    if (!repository) return;
    QList<StackedBranchNode> candidates;
    for (const StackedBranchNode& node : m_stackedBranchNodes)
        if (!node.isTrunk && node.parentBranchName) candidates.append(node);
    if (candidates.isEmpty()) return;
    if (!stackBelongsToActiveRepository()) {
        showToast(QStringLiteral("The branch stack shown belongs to another repository. Refresh it first."),
                  warningSymbol, /*isError*/ true);
        return;
    }
    // Parents before their children: level by level, equal depths in stack order.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const StackedBranchNode& left, const StackedBranchNode& right) { return left.depth < right.depth; });
    const auto actor = actorFor(*repository);
    // Where the run started, as git says it before the first step: the branch, or on a detached HEAD no
    // branch and the commit, where the run returns.
    const auto start = std::make_shared<HeadPosition>();
    const QUuid repositoryID = repository->id;
    // The branches whose tip the run moved; one that already contained its parent is not counted.
    const auto moved = std::make_shared<std::atomic<int>>(0);
    // The words of the last post-checkout hook that failed after one of the run's checkouts.
    const auto hookWarning = std::make_shared<std::optional<QString>>();
    setIsRestacking(true);
    m_restackLogs.remove(repositoryID);
    showActiveRestackLog();

    const auto finish = [this, repositoryID, moved, hookWarning](RestackEnding ending,
                                                               const std::optional<RestackStepResult>& failure) {
        refreshChangedRepository(repositoryID).then(this, [this, repositoryID, ending, failure, moved, hookWarning] {
            reloadIfShown(repositoryID, [this] {
                refreshBranchStack();
                return QtFuture::makeReadyFuture();
            });
            const auto show = [this, hookWarning](const ToastMessage& toast, bool isError) {
                const ToastMessage shown = OutcomeTexts::withHookWarning(toast, *hookWarning);
                showToast(shown.title, shown.symbol, isError);
            };
            switch (ending) {
                case RestackEnding::completed:
                    show({.title = QStringLiteral("Restacked ") + QString::number(moved->load()) +
                                   QStringLiteral(" stacked branch(es) cleanly!"),
                          .symbol = QStringLiteral("checkmark.seal.fill")},
                         false);
                    break;
                case RestackEnding::pausedOnConflict:
                    show({.title = QStringLiteral(
                              "Restack paused on conflict \u2014 resolve in KelvoMerge 3-Way and Continue Rebase."),
                          .symbol = warningSymbol},
                         true);
                    break;
                case RestackEnding::failed:
                    show({.title = QStringLiteral("Restack stopped on ") + failure->branchName + QStringLiteral(": ") +
                                   failure->message,
                          .symbol = warningSymbol},
                         true);
                    break;
            }
            setIsRestacking(false);
        });
    };

    // One step after another on the pool, each result published as it ends. A failed step stops the run:
    // a rebase really stopped on a conflict stays in progress for the resolver; any other failure returns
    // to where it started, as a completed run does.
    const auto step = std::make_shared<std::function<void(qsizetype)>>();
    // The function holds itself only weakly; each pending step's continuation keeps it alive.
    *step = [this, repositoryID, actor, candidates, start, moved, finish, hookWarning,
             weakStep = std::weak_ptr(step)](qsizetype index) {
        const StackedBranchNode& node = candidates[index];
        runInBackground(m_gitPool, [actor, moved, branch = node.branchName, onto = *node.parentBranchName] {
            // Read quietly: the step itself never throws, and reports what went wrong.
            const auto tip = [&]() -> std::optional<QString> {
                try {
                    return actor->resolveCommit(fullBranchRef(branch));
                } catch (const GitCLIError&) {
                    return std::nullopt;
                }
            };
            const auto before = tip();
            RestackStepResult result = actor->restackBranch(branch, onto);
            if (tip() != before) ++*moved;
            return result;
        })
            .then(this, [this, repositoryID, actor, candidates, start, finish, hookWarning, self = weakStep.lock(),
                         index](RestackStepResult result) {
                // The step's checkout was done when its hook failed: the log and the run's toast say so.
                if (result.hookWarning) {
                    *hookWarning = result.hookWarning;
                    result.message = OutcomeTexts::withHookWarning({.title = result.message}, result.hookWarning).title;
                }
                // Kept with its repository: the sheet of another one opened meanwhile shows that one's log.
                m_restackLogs[repositoryID].append(result);
                if (isActiveRepository(repositoryID)) showActiveRestackLog();
                if (result.succeeded && index + 1 < candidates.size()) {
                    (*self)(index + 1);
                    return;
                }
                runInBackground(m_gitPool, [actor, start = *start, succeeded = result.succeeded] {
                    if (!succeeded && actor->detectOperationState() == RepositoryOperationState::rebasing)
                        return Judged<RestackEnding>{RestackEnding::pausedOnConflict, std::nullopt};
                    std::optional<QString> returnWarning;
                    try {
                        if (!start.branchName.isEmpty())
                            returnWarning = actor->checkoutBranch(start.branchName);
                        else if (!start.sha.isEmpty())
                            returnWarning = actor->checkoutCommit(start.sha);
                    } catch (const GitCLIError&) {
                        // Not back where it started (git refused the checkout): the refresh shows where.
                    }
                    return Judged<RestackEnding>{succeeded ? RestackEnding::completed : RestackEnding::failed,
                                                 returnWarning};
                }).then(this, [finish, result, hookWarning](QFuture<Judged<RestackEnding>> done) {
                    const QString failure = workFailureDescription(QFuture<void>(done));
                    if (failure.isEmpty()) {
                        const Judged<RestackEnding> ending = done.result();
                        if (ending.hookWarning) *hookWarning = ending.hookWarning;
                        finish(ending.value, result.succeeded ? std::nullopt : std::optional(result));
                        return;
                    }
                    // Where the run stands could not be read: it stopped, and the reload shows where.
                    RestackStepResult stopped = result;
                    if (stopped.succeeded) stopped.message = failure;
                    stopped.succeeded = false;
                    finish(RestackEnding::failed, stopped);
                });
            });
    };

    // Changes to tracked files would be carried from branch to branch or stop a checkout halfway.
    runInBackground(m_gitPool, [actor] {
        return std::pair{actor->quickDirtyAndBranchSummary().trackedChangeCount, actor->readHeadPosition()};
    }).then(this, [this, step, start](QFuture<std::pair<int, HeadPosition>> read) {
        // Nothing has moved yet: git's words, and the run is over.
        if (const QString failure = workFailureDescription(QFuture<void>(read)); !failure.isEmpty()) {
            showToast(failure, warningSymbol, /*isError*/ true);
            setIsRestacking(false);
            return;
        }
        const auto& [trackedChanges, position] = read.result();
        if (trackedChanges > 0) {
            showToast(QStringLiteral("Commit or stash your changes before restacking."), warningSymbol,
                      /*isError*/ true);
            setIsRestacking(false);
            return;
        }
        *start = position;
        (*step)(0);
    });
}

void WorkspaceStore::pushStackedBranchesWithLease() {
    const auto repository = activeRepository();
    if (!repository) return;
    QStringList branches;
    for (const StackedBranchNode& node : m_stackedBranchNodes)
        if (!node.isTrunk) branches.append(node.branchName);
    if (branches.isEmpty()) return;
    if (!stackBelongsToActiveRepository()) {
        showToast(QStringLiteral("The branch stack shown belongs to another repository. Refresh it first."),
                  warningSymbol, /*isError*/ true);
        return;
    }
    setIsRestacking(true);

    struct PushRun {
        int pushed = 0;
        int alreadyOnRemote = 0;
        std::optional<QString> failedBranch;
        QString failure;
    };
    runInBackground(m_gitPool, [actor = actorFor(*repository), branches] {
        PushRun run;
        for (const QString& branch : branches) {
            try {
                if (actor->pushBranchWithLease(branch) == RepositoryActor::LeasePushOutcome::pushed)
                    ++run.pushed;
                else
                    ++run.alreadyOnRemote;
            } catch (const GitCLIError& error) {
                run.failedBranch = branch;
                run.failure = error.errorDescription();
                break;
            }
        }
        return run;
    }).then(this, [this, repositoryID = repository->id](const PushRun& run) {
        if (run.failedBranch) {
            showToast(QStringLiteral("Push failed on ") + *run.failedBranch + QStringLiteral(": ") + run.failure,
                      warningSymbol, /*isError*/ true);
            setIsRestacking(false);
            return;
        }
        refreshChangedRepository(repositoryID).then(this, [this, run] {
            QString title = QStringLiteral("Pushed ") + QString::number(run.pushed) +
                            QStringLiteral(" stacked branches (--force-with-lease)");
            if (run.alreadyOnRemote > 0)
                title += QStringLiteral(", ") + QString::number(run.alreadyOnRemote) +
                         QStringLiteral(" already on origin skipped");
            showToast(title, QStringLiteral("arrow.up.to.line.circle.fill"));
            setIsRestacking(false);
        });
    });
}
