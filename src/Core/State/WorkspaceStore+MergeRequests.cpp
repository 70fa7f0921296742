/*
 * Lists, checks out, merges and creates GitLab merge requests for the active repository. The calls
 * to GitLab first read the token, then run on m_gitPool with copied values, and their results are
 * written to the store in continuations on it. Checking out needs no token here, since it works
 * through git alone. Reloads take a ticket from m_mergeRequestLoads, so that a late answer does
 * not replace the list of a newer one. m_mergeRequestsProject records the project the list was
 * loaded for; merging and creating compare it with their own project before they act on the list
 * or its selection.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/FastForwardCheckout.h"
#include "Core/GitEngine/GitArgumentGuards.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/Models/BranchRef.h"
#include "Core/State/GitLabStepOutcome.h"
#include "Core/State/GitLabTokenRead.h"
#include "Core/State/OutcomeTexts.h"

#include <algorithm>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// Checks out the merge request's source branch, or the request's head in a branch of its own: when no
// branch of that name on "origin" is at the request's head (a fork's branch), or when the local branch of
// that name does not follow origin's (the person's own). A local branch that is behind is brought forward;
// one with work of its own is kept, and nothing is checked out. Returns the branch checked out, with the
// warning of a post-checkout hook that failed after the checkout.
Judged<QString> checkOutMergeRequest(const RepositoryActor& actor, const GitLabMergeRequest& mergeRequest) {
    const QString& branch = mergeRequest.sourceBranch;
    // Comes before the first git call, because a name such as "-f" would be read there as an
    // option.
    requireNotOption(branch, QStringLiteral("branch name"));
    // Runs git in the actor's repository. A non-zero exit is let through only where the call asks
    // for it, which the rev-parse of origin's branch does: there it is an answer and not an error.
    const auto git = [&actor](const QStringList& arguments, bool allowNonZeroExit = false) {
        GitRunOptions options;
        options.allowNonZeroExit = allowNonZeroExit;
        return actor.cli().run(arguments, actor.repositoryURL(), options);
    };
    // A name the server sent must be a valid branch name before git reads it as one.
    git({"check-ref-format", "--branch", branch});
    // The refs of origin must be fresh before one is compared with the request's sha. With a stale
    // ref, a branch that is at the head on the server would look as if it were not.
    actor.fetchAll();
    const QString headSource = fullRemoteBranchRef(QStringLiteral("origin"), branch);
    // With --verify and --quiet a missing branch shows in the exit code alone. The ^{commit}
    // suffix makes the result a commit hash, which can be compared with the request's sha.
    const GitCLIResult remoteTip =
        git({"rev-parse", "--verify", "--quiet", "--end-of-options", headSource + "^{commit}"}, /*allowNonZeroExit*/ true);
    // Without a sha from the server, the branch being there is enough. With one, the hashes must
    // match: a fork's "main" at def2 is not origin's own "main" at abc1, although the names are
    // equal.
    const bool isOnOrigin = remoteTip.exitCode == 0 &&
                            (!mergeRequest.sha || remoteTip.stdout.trimmed() == mergeRequest.sha->trimmed());
    // The local branch is asked about only when origin's is at the head. Request 42 from a fork
    // gets "mr-42-head", and so does one whose source branch exists locally as the person's own.
    // In the second case the start point below stays origin's branch, as that is the head already.
    const QString localBranch = isOnOrigin && mayBringBranchToHead(actor, branch, headSource)
                                    ? branch
                                    : QStringLiteral("mr-%1-head").arg(mergeRequest.iid);
    QString startPoint = headSource;
    if (!isOnOrigin) {
        // GitLab keeps the head of a request under this ref in the target project, so a fork's
        // commits come from origin and the fork need not be added as a remote. The fetch leaves
        // the commit in FETCH_HEAD, which the next command turns into a hash, so a later fetch
        // cannot move the start point.
        git({"fetch", "--write-fetch-head", "origin", QStringLiteral("refs/merge-requests/%1/head").arg(mergeRequest.iid)});
        startPoint = git({"rev-parse", "--verify", "FETCH_HEAD^{commit}"}).stdout.trimmed();
    }
    const auto checkedOut = checkoutBranchFastForwarded(actor, localBranch, startPoint);
    // No value means that the local branch was kept because of its own commits. The throw makes
    // this a failure like that of a git command, and the message reaches the person through the
    // caller's error toast.
    if (!checkedOut.value) {
        throw GitCLIError::invalidArgument(
            QStringLiteral("Not checked out: \u201C%1\u201D has commits that !%2 does not have")
                .arg(localBranch, QString::number(mergeRequest.iid)));
    }
    return {localBranch, checkedOut.hookWarning};
}

}  // namespace

// Gives nothing when no repository is active or when its remote does not parse as a project for
// the configured host. Refreshing, merging and creating dereference m_activeRepositoryID after
// checking this result alone, so it must not yield a project without an active repository.
std::optional<GitLabProjectIdentifier> WorkspaceStore::activeGitLabProject() const {
    const auto repository = activeRepository();
    if (!repository) return std::nullopt;
    return GitLabService::parseRemoteURL(repository->remoteURL, GitLabKeychainStore::configuredHost());
}

// The list, the selection, the pipelines and the project marker are reset together. With the
// marker empty, mergeSelectedMergeRequest finds no match for the active project and does nothing.
void WorkspaceStore::clearMergeRequests() {
    setMergeRequests({});
    setSelectedMRID(std::nullopt);
    setSelectedMRPipelines({});
    m_mergeRequestsProject.reset();
}

// Loads the list first and then the pipelines of the selected request, and the returned future
// finishes after both. A silent reload leaves the loading flag alone and shows no toast when the
// list fails to load. Without a token the list stays as it is.
QFuture<void> WorkspaceStore::refreshMergeRequests(bool silent) {
    const auto project = activeGitLabProject();
    if (!project) {
        clearMergeRequests();
        return QtFuture::makeReadyFuture();
    }
    const QUuid repositoryID = *m_activeRepositoryID;
    return afterGitLabTokenRead(this,
              [this, project = *project, repositoryID, silent](const QString& token) {
                  if (token.isEmpty()) return QtFuture::makeReadyFuture();
                  // Begun only once there is a token, so a call that ends for want of one does not
                  // outdate a load still running. When two reloads of a repository overlap, the
                  // second ticket makes the first one stale.
                  const LoadTicket ticket = m_mergeRequestLoads.begin(repositoryID);
                  if (!silent) setIsLoadingMRs(true);
                  // The address and the filter state are read before the work starts, so a change
                  // to either during the request does not affect it.
                  const QString baseURL = GitLabKeychainStore::baseURLString();
                  const QString state = m_mrFilterState;
                  // Each early return below calls this, as does the last step. A path that left it
                  // out would keep the loading flag set after a reload that is not silent.
                  const auto finish = [this, silent] {
                      if (!silent) setIsLoadingMRs(false);
                  };
                  return runInBackground(m_gitPool,
                                         [project, state, baseURL, token] {
                                             return GitLabService::fetchMergeRequests(project, state, baseURL, token);
                                         })
                      .then(this,
                            [this, project, token, ticket, silent, finish](QFuture<QList<GitLabMergeRequest>> loaded) {
                                // The continuation takes the future and not the list, so that it
                                // also runs when the fetch threw. The outcome then holds either
                                // the value or the text to show.
                                const auto list = gitLabStepOutcome(loaded);
                                if (!list.value) {
                                    if (!silent) showToast(list.failure, failureSymbol, /*isError*/ true);
                                    finish();
                                    return QtFuture::makeReadyFuture();
                                }
                                // Another repository became active, or a newer reload started: dropped.
                                if (!m_mergeRequestLoads.isCurrent(ticket, m_activeRepositoryID)) {
                                    finish();
                                    return QtFuture::makeReadyFuture();
                                }
                                // The selection is matched by id. With 7 selected, a new list of 9
                                // and 7 keeps 7, a list of 9 and 8 moves the selection to 9, and
                                // an empty list clears it.
                                const bool keepsSelection =
                                    m_selectedMRID && std::any_of(list.value->cbegin(), list.value->cend(),
                                                                  [this](const GitLabMergeRequest& request) {
                                                                      return request.id == *m_selectedMRID;
                                                                  });
                                setMergeRequests(*list.value);
                                // Set along with the list, so the marker names the project whose
                                // requests are shown.
                                m_mergeRequestsProject = project;
                                if (!keepsSelection)
                                    setSelectedMRID(list.value->isEmpty() ? std::nullopt
                                                                          : std::optional(list.value->first().id));
                                // Read after the list and the selection are both set, so the
                                // pipelines fetched next are those of the request now selected.
                                const auto selected = selectedMergeRequest();
                                if (!selected) {
                                    setSelectedMRPipelines({});
                                    finish();
                                    return QtFuture::makeReadyFuture();
                                }
                                const QString baseURL = GitLabKeychainStore::baseURLString();
                                return runInBackground(m_gitPool,
                                                       [project, iid = selected->iid, baseURL, token] {
                                                           return GitLabService::fetchPipelines(project, iid, baseURL,
                                                                                                token);
                                                       })
                                    .then(this, [this, ticket, finish](QFuture<QList<GitLabPipeline>> pipelines) {
                                        // Asked again because the repository may have changed, or
                                        // a newer reload begun, while the pipelines were loading.
                                        // If they fail to load, an empty list is set without a
                                        // toast, and the requests already loaded stay.
                                        if (m_mergeRequestLoads.isCurrent(ticket, m_activeRepositoryID))
                                            setSelectedMRPipelines(gitLabStepOutcome(pipelines).value.value_or(
                                                QList<GitLabPipeline>()));
                                        finish();
                                    });
                            })
                      .unwrap();
              });
}

// Moves the selection at once and fetches the pipelines afterwards. This fetch takes no ticket:
// its answer is matched against the selected id and the active repository when it arrives.
void WorkspaceStore::selectMergeRequest(const GitLabMergeRequest& mergeRequest) {
    setSelectedMRID(mergeRequest.id);
    const auto project = activeGitLabProject();
    if (!project || !m_activeRepositoryID) return;
    const QUuid repositoryID = *m_activeRepositoryID;
    afterGitLabTokenRead(this, [this, project = *project, repositoryID, mergeRequest](const QString& token) {
        if (token.isEmpty()) return;
        const QString baseURL = GitLabKeychainStore::baseURLString();
        runInBackground(m_gitPool,
                        [project, iid = mergeRequest.iid, baseURL, token] {
                            return GitLabService::fetchPipelines(project, iid, baseURL, token);
                        })
            .then(this, [this, repositoryID, id = mergeRequest.id](QFuture<QList<GitLabPipeline>> loaded) {
                // The pipelines of a request no longer selected are not shown for another one.
                if (m_selectedMRID != id || m_activeRepositoryID != repositoryID) return;
                // A failed fetch shows as no pipelines, without a toast.
                setSelectedMRPipelines(gitLabStepOutcome(loaded).value.value_or(QList<GitLabPipeline>()));
            });
    });
}

void WorkspaceStore::checkoutMergeRequestBranch(const GitLabMergeRequest& mergeRequest) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    runInBackground(m_gitPool, [actor, mergeRequest] { return checkOutMergeRequest(*actor, mergeRequest); })
        .then(this, [this, repositoryID = repository->id, iid = mergeRequest.iid](QFuture<Judged<QString>> checkedOut) {
            // Whatever checkOutMergeRequest threw, the refusal to touch a branch with its own
            // commits included, arrives here as the failure text.
            const auto branch = gitLabStepOutcome(checkedOut);
            if (!branch.value) {
                showToast(branch.failure, failureSymbol, /*isError*/ true);
                return;
            }
            // The toast waits for the refresh, so it does not announce a branch before the
            // repository has been read again. It names the branch actually used, as in "Checked
            // out !42 (mr-42-head)".
            refreshChangedRepository(repositoryID).then(this, [this, iid, checkout = *branch.value] {
                const ToastMessage shown = OutcomeTexts::withHookWarning(
                    ToastMessage{.title = QStringLiteral("Checked out !%1 (%2)").arg(iid).arg(checkout.value),
                                 .symbol = QStringLiteral("arrow.triangle.branch")},
                    checkout.hookWarning);
                showToast(shown.title, shown.symbol);
            });
        });
}

// Merges on the server, then reloads the list, refreshes the repository and shows the toast, in
// that order. The future finishes at the end of that chain, or early on a failure, and does not
// tell the two apart.
QFuture<void> WorkspaceStore::mergeSelectedMergeRequest(bool squash, bool removeSourceBranch) {
    const auto project = activeGitLabProject();
    const auto mergeRequest = selectedMergeRequest();
    // Only a request of the list loaded for the active project is merged.
    if (!project || !mergeRequest || m_mergeRequestsProject != project) return QtFuture::makeReadyFuture();
    const QUuid repositoryID = *m_activeRepositoryID;
    // The request is copied here, so selecting another one while the token is read does not change
    // which is merged.
    return afterGitLabTokenRead(this,
              [this, repositoryID, project = *project, mergeRequest = *mergeRequest, squash,
               removeSourceBranch](const QString& token) {
                  if (token.isEmpty()) return QtFuture::makeReadyFuture();
                  // Held for its lifetime: the continuations capture it without using it, which
                  // keeps the operation marked as running until the last of them is done.
                  GitOperationToken busy = beginGitOperation();
                  const QString baseURL = GitLabKeychainStore::baseURLString();
                  return runInBackground(m_gitPool,
                                         [project, iid = mergeRequest.iid, squash, removeSourceBranch, baseURL, token] {
                                             GitLabService::mergeMergeRequest(project, iid, squash, removeSourceBranch,
                                                                              baseURL, token);
                                         })
                      .then(this,
                            [this, repositoryID, iid = mergeRequest.iid, busy](QFuture<void> merged) {
                                // A failed merge ends here, with neither the list nor the
                                // repository read again.
                                if (const auto failure = gitLabStepFailure(merged)) {
                                    showToast(*failure, failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture();
                                }
                                // The list shown is that repository's only while it is still active.
                                return reloadIfShown(repositoryID, [this] { return refreshMergeRequests(/*silent*/ true); })
                                    .then(this, [this, repositoryID] { return refreshChangedRepository(repositoryID); })
                                    .unwrap()
                                    .then(this, [this, iid, busy] {
                                        showToast(QStringLiteral("Merged !%1 on GitLab").arg(iid),
                                                  QStringLiteral("arrow.triangle.merge"));
                                    });
                            })
                      .unwrap();
              });
}

// Answers true once the request exists on GitLab and the reload step is over. Without a project it
// answers false silently, while a missing token or a failed request also shows a toast.
QFuture<bool> WorkspaceStore::createMergeRequest(const QString& title, const QString& description,
                                                 const QString& sourceBranch, const QString& targetBranch,
                                                 bool removeSourceBranch, bool squash) {
    const auto project = activeGitLabProject();
    if (!project) return QtFuture::makeReadyFuture(false);
    const QUuid repositoryID = *m_activeRepositoryID;
    // The string parameters are references, so the copies made by [=] are needed: the caller's
    // strings may be gone when the token arrives.
    return afterGitLabTokenRead(this,
              [=, this, project = *project](const QString& token) {
                  if (token.isEmpty()) {
                      showToast(QStringLiteral("Sign in to GitLab first"), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture(false);
                  }
                  GitOperationToken busy = beginGitOperation();
                  const QString baseURL = GitLabKeychainStore::baseURLString();
                  return runInBackground(m_gitPool,
                                         [=] {
                                             return GitLabService::createMergeRequest(project, title, description,
                                                                                      sourceBranch, targetBranch,
                                                                                      removeSourceBranch, squash,
                                                                                      baseURL, token);
                                         })
                      .then(this,
                            [this, repositoryID, project, busy](QFuture<GitLabMergeRequest> creation) {
                                const auto created = gitLabStepOutcome(creation);
                                if (!created.value) {
                                    showToast(created.failure, failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture(false);
                                }
                                // The new request is selected in its own project's list only: another
                                // repository's list shows that one's requests.
                                const auto isOwnList = [this, repositoryID, project] {
                                    return isActiveRepository(repositoryID) && m_mergeRequestsProject == project;
                                };
                                return reloadIfShown(repositoryID, [this] { return refreshMergeRequests(/*silent*/ true); })
                                    .then(this, [this, isOwnList, busy, request = *created.value] {
                                        // Asked only now, after the reload, since the person may
                                        // have switched repositories meanwhile, or a failed reload
                                        // may have left another project's list in place.
                                        if (isOwnList()) setSelectedMRID(request.id);
                                        // The request exists on the server whichever list is
                                        // shown, so the toast and the result do not depend on the
                                        // selection.
                                        showToast(QStringLiteral("Created Merge Request !%1").arg(request.iid),
                                                  QStringLiteral("checkmark.seal.fill"));
                                        return true;
                                    });
                            })
                      .unwrap();
              });
}
