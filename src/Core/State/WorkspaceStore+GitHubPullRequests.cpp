/*
 * Loads the pull requests of the active repository with the check runs of the selected one, and
 * checks out, merges or creates pull requests. The GitHub operations share one path: the token
 * comes from the keyring, the request runs on m_gitPool, and a continuation bound to the store
 * applies the answer. Checkout needs no token and runs git through the repository's actor. The
 * repository can change during a wait, so its id, or a load ticket, is taken at the start and
 * compared before list, selection or check runs are changed. Merge and create finish by reloading
 * the list silently.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/State/OutcomeTexts.h"

#include <QPointer>

#include <algorithm>

// What follows a keyring answer (the token) runs synchronously behind a guard of the store, as in
// WorkspaceStore+GitHubSession.cpp: the keyring may answer after the store is gone.

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

}  // namespace

// The returned future finishes once the list is applied and the check runs of the selected pull
// request have been asked for and answered. With silent set, neither the loading flag nor a
// failure toast appears.
QFuture<void> WorkspaceStore::refreshPullRequests(bool silent) {
    const auto repository = activeRepository();
    const auto identifier = repository ? GitHubService::parseRemote(repository->remoteURL) : std::nullopt;
    if (!identifier) {
        // Without a GitHub remote the list is emptied, so that the rows of a repository shown
        // before do not stay.
        setPullRequests({});
        return QtFuture::makeReadyFuture();
    }
    // Taken before the first wait and tested twice, after the keyring's answer and after GitHub's,
    // because the active repository can change during either.
    const LoadTicket ticket = m_pullRequestLoads.begin(repository->id);
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), ticket, silent, identifier = *identifier](const QString& token) {
                  // Without a token the list stays as it is and nothing is reported. This return
                  // comes before the loading flag is set.
                  if (!store || token.isEmpty() || !store->m_pullRequestLoads.isCurrent(ticket, store->m_activeRepositoryID))
                      return QtFuture::makeReadyFuture();
                  if (!silent) store->setIsLoadingPRs(true);
                  // Service and filter are copied here, so the worker uses its own values and
                  // never reads the store from another thread.
                  const GitHubService service = store->m_githubService;
                  const QString state = store->m_prFilterState;
                  return runInBackground(store->m_gitPool,
                                         [service, identifier, state, token] {
                                             return service.fetchPullRequests(identifier.owner, identifier.repo, state,
                                                                              token);
                                         })
                      .then(store.data(),
                            [store, ticket, silent](QFuture<QList<GitHubPullRequest>> answered) {
                                // The continuation takes the future, not the list, so that it also
                                // runs after a failure; result() then rethrows what the worker
                                // threw.
                                QList<GitHubPullRequest> fetched;
                                try {
                                    fetched = answered.result();
                                } catch (const GitHubError& error) {
                                    // The failure is told only while the repository it concerns is
                                    // still active. The list shown is left as it was.
                                    if (!silent && store->m_activeRepositoryID == ticket.repositoryID)
                                        store->showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                                    return QtFuture::makeReadyFuture();
                                }
                                // A late answer would otherwise replace the list of the repository
                                // chosen in the meantime.
                                if (!store->m_pullRequestLoads.isCurrent(ticket, store->m_activeRepositoryID))
                                    return QtFuture::makeReadyFuture();
                                store->setPullRequests(fetched);
                                // The selection survives a reload by id. With 7 selected and ids
                                // 9, 7 fetched, 7 stays selected; with 9, 4 fetched there is no
                                // match and 9, the first, is taken. An unset selection matches no
                                // id.
                                const auto kept = std::find_if(fetched.cbegin(), fetched.cend(), [&](const auto& pr) {
                                    return pr.id == store->m_selectedPRID;
                                });
                                // The fetched copy is passed on, not the one known before, because
                                // its head commit may have moved since.
                                if (kept != fetched.cend()) return store->loadChecksForPR(*kept);
                                // first() below needs a list with at least one entry.
                                if (fetched.isEmpty()) return QtFuture::makeReadyFuture();
                                // The selection is set before the check runs are asked for, since
                                // loadChecksForPR keeps an answer only for the selected id.
                                store->setSelectedPRID(fetched.first().id);
                                return store->loadChecksForPR(fetched.first());
                            })
                      .unwrap()
                      .then(QtFuture::Launch::Sync, [store, silent] {
                          // Placed after the unwrap, so the flag stays set until the check runs
                          // have been answered too, and the early returns above also reach it.
                          if (store && !silent) store->setIsLoadingPRs(false);
                      });
              })
        .unwrap();
}

// The pull request must belong to the repository active at the call, whose remote gives owner and
// name. The continuations hold copies of it, so the caller's reference need not outlive the call.
// A GitHubError does not fail the returned future.
QFuture<void> WorkspaceStore::loadChecksForPR(const GitHubPullRequest& pullRequest) {
    const auto repository = activeRepository();
    const auto identifier = repository ? GitHubService::parseRemote(repository->remoteURL) : std::nullopt;
    if (!identifier) return QtFuture::makeReadyFuture();
    const QUuid repositoryID = repository->id;
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), repositoryID, pullRequest, identifier = *identifier](const QString& token) {
                  if (!store || token.isEmpty()) return QtFuture::makeReadyFuture();
                  const GitHubService service = store->m_githubService;
                  // Check runs hang on a commit, not on a pull request number, so the request is
                  // made with the head's sha.
                  return runInBackground(store->m_gitPool,
                                         [service, identifier, token, sha = pullRequest.head.sha] {
                                             return service.fetchCheckRuns(identifier.owner, identifier.repo, sha, token);
                                         })
                      .then(store.data(), [store, repositoryID, id = pullRequest.id](QFuture<QList<GitHubCheckRun>> answered) {
                          // Runs of a pull request no longer selected (or of another repository) are dropped; a
                          // failure leaves the runs shown as they were.
                          try {
                              const auto runs = answered.result();
                              if (store->m_activeRepositoryID == repositoryID && store->m_selectedPRID == id)
                                  store->setSelectedPRCheckRuns(runs);
                          } catch (const GitHubError&) {
                          }
                      });
              })
        .unwrap();
}

void WorkspaceStore::selectPullRequest(const GitHubPullRequest& pullRequest) {
    // The order matters: the id is set first because loadChecksForPR compares its answer with it.
    // The old runs are cleared so that they do not stand under the new selection while the request
    // runs or after it fails.
    setSelectedPRID(pullRequest.id);
    setSelectedPRCheckRuns({});
    loadChecksForPR(pullRequest);
}

void WorkspaceStore::checkoutPullRequestBranch(const GitHubPullRequest& pullRequest) {
    const auto repository = activeRepository();
    if (!repository) return;
    // The actor is fetched here, on the calling thread; the worker gets only the actor and a copy
    // of the pull request.
    const auto actor = actorFor(*repository);
    const QUuid repositoryID = repository->id;
    runInBackground(m_gitPool,
                    [actor, pullRequest] {
                        // Fetch and checkout share one task, so they run in this order, and a
                        // fetch that throws skips the checkout. Fetching first brings in commits
                        // the local repository may not have yet.
                        actor->fetchAll();
                        return actor->checkoutPullRequestHead(pullRequest.number, pullRequest.head.ref,
                                                              pullRequest.head.sha);
                    })
        .then(this,
              [this, repositoryID, number = pullRequest.number](QFuture<Judged<QString>> checkedOut) {
                  // Declared outside the try because the toast needs both parts later: the branch
                  // name and a possible hook warning.
                  Judged<QString> branch;
                  try {
                      branch = checkedOut.result();  // rethrows git's failure
                  } catch (const GitCLIError& error) {
                      // A failed checkout ends here, without a refresh.
                      showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                      return QtFuture::makeReadyFuture();
                  }
                  // The toast names the branch HEAD is on: the head's own, or the pull request's "pr/N".
                  return refreshChangedRepository(repositoryID).then(this, [this, number, branch] {
                      // Shown only after the refresh has finished. For number 12 on branch "pr/12"
                      // the title starts as "Checked out PR #12 (pr/12)", and withHookWarning then
                      // takes the hook's message into account.
                      const ToastMessage shown = OutcomeTexts::withHookWarning(
                          ToastMessage{.title = QStringLiteral("Checked out PR #") + QString::number(number) +
                                                QStringLiteral(" (") + branch.value + QLatin1Char(')'),
                                       .symbol = QStringLiteral("arrow.triangle.pull")},
                          branch.hookWarning);
                      showToast(shown.title, shown.symbol);
                  });
              })
        .unwrap();
}

// Merges on GitHub, then reloads the list, then refreshes the repository, and reports success only
// at the end. Each step starts when the one before it has finished.
void WorkspaceStore::mergePullRequest(const GitHubPullRequest& pullRequest, GitHubMergeMethod method) {
    const auto identifier = activeGitHubRepository();
    if (!identifier) return;
    // An identifier comes only from an active repository, so the id is expected to be set here.
    const QUuid repositoryID = *m_activeRepositoryID;
    // Each later step captures a copy, so the token lives on until the last step has run or been
    // dropped, not just until this method returns.
    GitOperationToken busy = beginGitOperation();
    GitHubKeychainStore::loadToken().then(
        QtFuture::Launch::Sync, [store = QPointer(this), identifier = *identifier, repositoryID, pullRequest, method,
                                 busy](const QString& token) {
            if (!store) return;
            const GitHubService service = store->m_githubService;
            runInBackground(store->m_gitPool,
                            [service, identifier, pullRequest, method, token] {
                                service.mergePullRequest(identifier.owner, identifier.repo, pullRequest.number, method,
                                                         token);
                            })
                .then(store.data(), [store, repositoryID, pullRequest, method, busy](QFuture<void> merged) {
                    try {
                        // The future is already finished, so this does not block. It is called
                        // because it rethrows the worker's exception, which a void future has no
                        // value to reveal.
                        merged.waitForFinished();
                    } catch (const GitHubError& error) {
                        store->showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                        return;
                    }
                    // The list and the repository merged in; another repository shown by then keeps its list.
                    store->reloadIfShown(repositoryID, [store] { return store->refreshPullRequests(/*silent*/ true); })
                        .then(QtFuture::Launch::Sync, [store, repositoryID, pullRequest, method, busy] {
                            // This continuation has no context object and can run after the store
                            // is gone, hence the guard.
                            if (!store) return;
                            // Refreshed by id, so the repository merged in is meant even if
                            // another one is active by now.
                            store->refreshChangedRepository(repositoryID).then(store.data(), [store, pullRequest, method, busy] {
                                store->showToast(QStringLiteral("Merged PR #") + QString::number(pullRequest.number) +
                                                     QStringLiteral(" (") + rawValue(method) + QLatin1Char(')'),
                                                 QStringLiteral("checkmark.seal.fill"));
                            });
                        });
                });
        });
}

void WorkspaceStore::createPullRequest(const QString& title, const QString& body, const QString& baseBranch,
                                       bool draft) {
    const auto repository = activeRepository();
    const auto identifier = repository ? GitHubService::parseRemote(repository->remoteURL) : std::nullopt;
    if (!identifier) return;
    // Branch and repository are fixed at the call; switching either during the keyring wait does
    // not change what is proposed. Nothing here pushes the branch, so GitHub must already have it.
    const QString head = repository->currentBranch;
    const QUuid repositoryID = repository->id;
    GitOperationToken busy = beginGitOperation();
    GitHubKeychainStore::loadToken().then(
        QtFuture::Launch::Sync, [store = QPointer(this), identifier = *identifier, title, body, head, baseBranch, draft,
                                 repositoryID, busy](const QString& token) {
            if (!store) return;
            const GitHubService service = store->m_githubService;
            runInBackground(store->m_gitPool,
                            [service, identifier, title, body, head, baseBranch, draft, token] {
                                return service.createPullRequest(identifier.owner, identifier.repo, title, body, head,
                                                                 baseBranch, draft, token);
                            })
                .then(store.data(), [store, repositoryID, busy](QFuture<GitHubPullRequest> answered) {
                    GitHubPullRequest created;
                    try {
                        created = answered.result();
                    } catch (const GitHubError& error) {
                        store->showToast(error.errorDescription(), failureSymbol, /*isError*/ true);
                        return;
                    }
                    // The reload comes before the selection because refreshPullRequests makes a
                    // choice of its own, keeping the old id or taking the first. Setting the new
                    // id afterwards overrides that.
                    store->reloadIfShown(repositoryID, [store] { return store->refreshPullRequests(/*silent*/ true); })
                        .then(QtFuture::Launch::Sync, [store, created, repositoryID, busy] {
                            if (!store) return;
                            // Selected only in the list it belongs to.
                            if (store->m_activeRepositoryID == repositoryID) store->setSelectedPRID(created.id);
                            // Shown whichever repository is active. Number 15 titled "Fix sort"
                            // gives "Created PR #15: Fix sort".
                            store->showToast(QStringLiteral("Created PR #") + QString::number(created.number) +
                                                 QStringLiteral(": ") + created.title,
                                             QStringLiteral("arrow.triangle.pull"));
                        });
                });
        });
}
