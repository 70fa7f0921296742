/*
 * Loads the changed files and comments of a pull or merge request, posts inline comments and
 * submits reviews, for GitHub and GitLab in parallel sets of methods. Each operation notes the
 * active repository's project, reads the token, does its network calls on the git pool and returns
 * to the store's thread to publish lists or toasts. Load counters tell the newest load from older
 * ones, and submissions share one counted busy flag. An inline comment on a merge request needs
 * the diff references that loadMRReviewDetails stored for that same request.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitHub/GitHubError.h"
#include "Core/GitHub/GitHubKeychainStore.h"
#include "Core/GitLab/GitLabError.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/State/CountedFlag.h"
#include "Core/State/GitLabStepOutcome.h"
#include "Core/State/GitLabTokenRead.h"

#include <QPointer>

// The two reads of a load run at once on the git pool and are awaited changed files first: when those fail,
// that failure is reported at once and the comments' outcome is discarded. A failure is reported only for
// the newest load of the active repository; an older one has nothing left to tell. What follows a keyring
// answer runs behind a guard of the store: the keyring may answer after the store is gone.

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");

// The outcome of a post and the reload of the comments after it, read off the main thread.
struct PostOutcome {
    // Set between the post and the reload, so it tells which of the two failed: true together with
    // a failure text means the comment is on the server but the list could not be read again.
    bool posted = false;
    // Filled once both calls have gone through; the result steps read it only after finding no
    // failure.
    std::optional<QList<PRReviewComment>> comments{};
    QString failure{};  // empty on full success
};

QString postedToast(const QString& path, int line) {
    return QStringLiteral("Posted inline comment on ") + path + u':' + QString::number(line);
}

QString submittedToast(PRReviewVerdict verdict, const QString& requestText) {
    return QStringLiteral("Submitted review: ") + label(verdict) + QStringLiteral(" on ") + requestText;
}

// Whether a finished step without a result failed, and why (the GitHub counterpart of gitLabStepFailure).
template <typename T>
std::optional<QString> gitHubStepFailure(QFuture<T> future) {
    // Waiting on a future that has already finished does not block, but it rethrows the exception
    // stored in it. Only a GitHubError becomes text here; any other exception passes on into the
    // chain. Futures that carry a result can be tested the same way, without taking the result
    // out.
    try {
        future.waitForFinished();
        return std::nullopt;
    } catch (const GitHubError& error) {
        return error.errorDescription();
    }
}

}  // namespace

// The request ids and diff references go together with the lists they describe. Without them
// postMRInlineComment refuses to post until a merge request has been loaded again.
void WorkspaceStore::clearReviewLists() {
    setPrChangedFiles({});
    setPrReviewComments({});
    setPrChangedFilesPullRequestID(std::nullopt);
    setMrChangedFiles({});
    setMrReviewComments({});
    setMrChangedFilesMergeRequestID(std::nullopt);
    setMrDiffRefs(std::nullopt);
}

// Tested when an answer arrives, not when it was asked for: both the repository and the selected
// request may have changed meanwhile. With nothing selected the comparison is false.
bool WorkspaceStore::isShownPullRequest(const QUuid& repositoryID, qint64 requestID) const {
    return m_activeRepositoryID == repositoryID && m_selectedPRID == requestID;
}

bool WorkspaceStore::isShownMergeRequest(const QUuid& repositoryID, qint64 requestID) const {
    return m_activeRepositoryID == repositoryID && m_selectedMRID == requestID;
}

// --- Pull requests ---

QFuture<void> WorkspaceStore::loadPRReviewDetails(const GitHubPullRequest& pullRequest) {
    const auto identifier = activeGitHubRepository();
    if (!identifier) return QtFuture::makeReadyFuture();
    // Noted before the keyring is asked, because another repository may be active by the time it
    // answers.
    const QUuid repositoryID = *m_activeRepositoryID;
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), identifier = *identifier, repositoryID, pullRequest](const QString& token) {
                  // Without a token the load ends quietly: the counter has not moved and the
                  // loading flag has not been raised, so nothing needs undoing.
                  if (!store || token.isEmpty()) return QtFuture::makeReadyFuture();
                  // Numbers the loads. If load 1 is still running when load 2 starts, load 1 later
                  // finds 1 != 2: it leaves the loading flag up for load 2, shows no toast and
                  // does not touch the lists.
                  const quint64 load = ++store->m_latestPRReviewLoad;
                  store->setIsLoadingPRReview(true);
                  // A copy for the workers, which therefore do not reach into the store from the
                  // pool's threads.
                  const GitHubService service = store->m_githubService;
                  auto files = runInBackground(store->m_gitPool, [service, identifier, number = pullRequest.number, token] {
                      return service.fetchPullRequestFiles(identifier.owner, identifier.repo, number, token);
                  });
                  auto comments = runInBackground(store->m_gitPool, [service, identifier, number = pullRequest.number, token] {
                      return service.fetchPullRequestReviewComments(identifier.owner, identifier.repo, number, token);
                  });
                  // Closes a load on either path. The answer says whether this load is still the
                  // newest, regardless of failure, so the caller has to check the failure
                  // separately.
                  const auto finish = [store, load, repositoryID](const std::optional<QString>& failure) {
                      const bool isLatest = load == store->m_latestPRReviewLoad;
                      if (isLatest) store->setIsLoadingPRReview(false);
                      if (failure && isLatest && store->m_activeRepositoryID == repositoryID)
                          store->showToast(QStringLiteral("Failed to load PR files: ") + *failure, failureSymbol,
                                           /*isError*/ true);
                      return isLatest;
                  };
                  // The step takes the future itself instead of its value. A step taking the value
                  // would be skipped when the read threw, and the loading flag would stay raised.
                  return files
                      .then(store.data(),
                            [store, finish, repositoryID, id = pullRequest.id, comments](QFuture<QList<PRChangedFile>> filesRead) mutable {
                                if (const auto failure = gitHubStepFailure(filesRead)) {
                                    finish(failure);
                                    return QtFuture::makeReadyFuture();
                                }
                                // Attaching a step changes the captured future, which is why the
                                // enclosing lambda is mutable. The finished files future travels
                                // along and is read only once the comments have arrived too.
                                return comments.then(store.data(), [store, finish, repositoryID, id, filesRead](
                                                                       QFuture<QList<PRReviewComment>> commentsRead) {
                                    const auto failure = gitHubStepFailure(commentsRead);
                                    // finish has to stand first: the later conditions may end the
                                    // step early, and the loading flag must be lowered before
                                    // that.
                                    if (!finish(failure) || failure || !store->isShownPullRequest(repositoryID, id)) return;
                                    // Files, comments and the id of their request are set in one
                                    // go on the store's thread, so a partly loaded request is not
                                    // published.
                                    store->setPrChangedFiles(filesRead.result());
                                    store->setPrReviewComments(commentsRead.result());
                                    store->setPrChangedFilesPullRequestID(id);
                                });
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<bool> WorkspaceStore::postPRInlineComment(const GitHubPullRequest& pullRequest, const QString& path, int line,
                                                  const QString& side, const QString& body,
                                                  const std::optional<qint64>& inReplyToID) {
    const auto identifier = activeGitHubRepository();
    const QString trimmed = body.trimmed();
    // A body of nothing but whitespace is turned away here, before the keyring or the network is
    // involved.
    if (!identifier || trimmed.isEmpty()) return QtFuture::makeReadyFuture(false);
    const QUuid repositoryID = *m_activeRepositoryID;
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), identifier = *identifier, repositoryID, pullRequest, path, line, side, trimmed,
               inReplyToID](const QString& token) {
                  if (!store || token.isEmpty()) return QtFuture::makeReadyFuture(false);
                  // The result step captures this token, so it lives until the answer has been
                  // handled. The count behind it is shared by comments and reviews for both
                  // services, so that one submission ending does not clear the flag for another
                  // still running.
                  GitOperationToken busy = raiseCountedFlag(store.data(), store->m_reviewSubmissionCount,
                                                            [store](bool on) { store->setIsSubmittingReview(on); });
                  const GitHubService service = store->m_githubService;
                  return runInBackground(store->m_gitPool,
                                         [service, identifier, pullRequest, path, line, side, trimmed, inReplyToID, token] {
                                             PostOutcome outcome;
                                             // One try covers both calls. If the post throws,
                                             // posted stays false and the reload is not attempted;
                                             // if only the reload throws, posted is already true.
                                             try {
                                                 // The comment is tied to the head commit recorded in
                                                 // the pull request that was passed in, not to one
                                                 // looked up at this moment.
                                                 service.postPullRequestLineComment(
                                                     identifier.owner, identifier.repo, pullRequest.number,
                                                     pullRequest.head.sha, path, line, side, trimmed, inReplyToID, token);
                                                 outcome.posted = true;
                                                 outcome.comments = service.fetchPullRequestReviewComments(
                                                     identifier.owner, identifier.repo, pullRequest.number, token);
                                             } catch (const GitHubError& error) {
                                                 outcome.failure = error.errorDescription();
                                             }
                                             return outcome;
                                         })
                      .then(store.data(), [store, repositoryID, id = pullRequest.id, path, line, busy](const PostOutcome& outcome) {
                          if (!outcome.failure.isEmpty()) {
                              store->showToast(outcome.failure, failureSymbol, /*isError*/ true);
                              // True when only the reload failed: the error toast is shown, yet
                              // the caller learns that the comment exists and need not be sent
                              // again.
                              return outcome.posted;
                          }
                          // The toast appears in any case, but the list is replaced only if the
                          // same pull request is still on screen; otherwise it would show another
                          // request's comments.
                          if (store->isShownPullRequest(repositoryID, id)) store->setPrReviewComments(*outcome.comments);
                          store->showToast(postedToast(path, line), QStringLiteral("text.bubble.fill"));
                          return true;
                      });
              })
        .unwrap();
}

QFuture<bool> WorkspaceStore::submitPRReview(const GitHubPullRequest& pullRequest, PRReviewVerdict verdict,
                                             const QString& body) {
    const auto identifier = activeGitHubRepository();
    // Only the project is checked. Unlike an inline comment, the body is passed on as typed, even
    // when it is empty.
    if (!identifier) return QtFuture::makeReadyFuture(false);
    return GitHubKeychainStore::loadToken()
        .then(QtFuture::Launch::Sync,
              [store = QPointer(this), identifier = *identifier, pullRequest, verdict, body](const QString& token) {
                  if (!store || token.isEmpty()) return QtFuture::makeReadyFuture(false);
                  GitOperationToken busy = raiseCountedFlag(store.data(), store->m_reviewSubmissionCount,
                                                            [store](bool on) { store->setIsSubmittingReview(on); });
                  const GitHubService service = store->m_githubService;
                  return runInBackground(store->m_gitPool,
                                         [service, identifier, number = pullRequest.number, verdict, body, token] {
                                             service.submitPullRequestReview(identifier.owner, identifier.repo, number,
                                                                             verdict, body, token);
                                         })
                      .then(store.data(), [store, number = pullRequest.number, verdict, busy](QFuture<void> submitted) {
                          // The post has no result to return, so its finished future is examined
                          // for an error; any GitHubError turns into a toast and the answer false.
                          if (const auto failure = gitHubStepFailure(submitted)) {
                              store->showToast(*failure, failureSymbol, /*isError*/ true);
                              return false;
                          }
                          store->showToast(submittedToast(verdict, QStringLiteral("PR #") + QString::number(number)),
                                           symbol(verdict));
                          return true;
                      });
              })
        .unwrap();
}

// --- Merge requests ---

QFuture<void> WorkspaceStore::loadMRReviewDetails(const GitLabMergeRequest& mergeRequest) {
    const auto project = activeGitLabProject();
    if (!project) return QtFuture::makeReadyFuture();
    const QUuid repositoryID = *m_activeRepositoryID;
    // The plain `this` relies on afterGitLabTokenRead, which is handed the store for that purpose;
    // the GitHub methods hold a QPointer of their own instead.
    return afterGitLabTokenRead(this, [this, project = *project, repositoryID, mergeRequest](const QString& token) {
        if (token.isEmpty()) return QtFuture::makeReadyFuture();
        const quint64 load = ++m_latestMRReviewLoad;
        setIsLoadingMRReview(true);
        // The server's base address is read inside the worker when the request is made; the
        // project, number and token are fixed beforehand.
        auto changes = runInBackground(m_gitPool, [project, iid = mergeRequest.iid, token] {
            return GitLabService::fetchMergeRequestChanges(project, iid, GitLabKeychainStore::baseURLString(), token);
        });
        auto discussions = runInBackground(m_gitPool, [project, iid = mergeRequest.iid, token] {
            return GitLabService::fetchMergeRequestDiscussions(project, iid, GitLabKeychainStore::baseURLString(), token);
        });
        // Same role as in the GitHub load, except that an empty text, not an absent one, stands
        // for no failure.
        const auto finish = [this, load, repositoryID](const QString& failure) {
            const bool isLatest = load == m_latestMRReviewLoad;
            if (isLatest) setIsLoadingMRReview(false);
            if (!failure.isEmpty() && isLatest && m_activeRepositoryID == repositoryID)
                showToast(QStringLiteral("Failed to load MR changes: ") + failure, failureSymbol, /*isError*/ true);
            return isLatest;
        };
        return changes
            .then(this, [this, finish, repositoryID, id = mergeRequest.id, discussions](QFuture<GitLabMRChanges> changesRead) mutable {
                // Holds either the value or the reason for its absence. The presence of the value
                // decides which way to go, and the failure text serves only for the toast.
                const auto loadedChanges = gitLabStepOutcome(changesRead);
                if (!loadedChanges.value) {
                    finish(loadedChanges.failure);
                    return QtFuture::makeReadyFuture();
                }
                return discussions.then(this, [this, finish, repositoryID, id, loadedChanges](
                                                  QFuture<QList<PRReviewComment>> notesRead) {
                    const auto loadedNotes = gitLabStepOutcome(notesRead);
                    // As with pull requests, finish is evaluated first so that the loading flag is
                    // lowered even if the notes are missing or another request is now selected.
                    if (!finish(loadedNotes.failure) || !loadedNotes.value || !isShownMergeRequest(repositoryID, id))
                        return;
                    // The files and the diff references come from the same answer and must be
                    // stored together: postMRInlineComment takes the references as valid for the
                    // request whose id is set last.
                    setMrChangedFiles(loadedChanges.value->files);
                    setMrDiffRefs(loadedChanges.value->diffRefs);
                    setMrReviewComments(*loadedNotes.value);
                    setMrChangedFilesMergeRequestID(id);
                });
            })
            .unwrap();
    });
}

QFuture<bool> WorkspaceStore::postMRInlineComment(const GitLabMergeRequest& mergeRequest, const QString& path, int line,
                                                  const QString& side, const QString& body,
                                                  const std::optional<QString>& discussionID) {
    const auto project = activeGitLabProject();
    if (!project) return QtFuture::makeReadyFuture(false);
    // The references place a note on one merge request's diff; those of another request would misplace it.
    if (!m_mrDiffRefs || m_mrChangedFilesMergeRequestID != mergeRequest.id) return QtFuture::makeReadyFuture(false);
    const QString trimmed = body.trimmed();
    if (trimmed.isEmpty()) return QtFuture::makeReadyFuture(false);
    const QUuid repositoryID = *m_activeRepositoryID;
    // The references are copied now, after the check above. A new load or clearReviewLists could
    // replace or empty the member while the keyring is being read.
    return afterGitLabTokenRead(this, [this, project = *project, repositoryID, mergeRequest, path, line, side, trimmed,
                                       discussionID, diffRefs = *m_mrDiffRefs](const QString& token) {
        if (token.isEmpty()) return QtFuture::makeReadyFuture(false);
        GitOperationToken busy = raiseCountedFlag(this, m_reviewSubmissionCount,
                                                  [this](bool on) { setIsSubmittingReview(on); });
        return runInBackground(m_gitPool,
                               [project, iid = mergeRequest.iid, path, line, side, diffRefs, trimmed, discussionID, token] {
                                   PostOutcome outcome;
                                   try {
                                       GitLabService::postMergeRequestLineComment(
                                           project, iid, path, line, side, diffRefs, trimmed, discussionID,
                                           GitLabKeychainStore::baseURLString(), token);
                                       outcome.posted = true;
                                       outcome.comments = GitLabService::fetchMergeRequestDiscussions(
                                           project, iid, GitLabKeychainStore::baseURLString(), token);
                                   } catch (const GitLabError& error) {
                                       outcome.failure = error.errorDescription();
                                   }
                                   return outcome;
                               })
            .then(this, [this, repositoryID, id = mergeRequest.id, path, line, busy](const PostOutcome& outcome) {
                if (!outcome.failure.isEmpty()) {
                    showToast(outcome.failure, failureSymbol, /*isError*/ true);
                    // Follows the same rule as for pull requests: true after a post whose reload
                    // failed, false if the post itself did.
                    return outcome.posted;
                }
                if (isShownMergeRequest(repositoryID, id)) setMrReviewComments(*outcome.comments);
                showToast(postedToast(path, line), QStringLiteral("text.bubble.fill"));
                return true;
            });
    });
}

QFuture<bool> WorkspaceStore::submitMRReview(const GitLabMergeRequest& mergeRequest, PRReviewVerdict verdict,
                                             const QString& body) {
    const auto project = activeGitLabProject();
    if (!project) return QtFuture::makeReadyFuture(false);
    // The request's number is all that the submission and its toast need, so the whole merge
    // request is not carried along.
    return afterGitLabTokenRead(this, [this, project = *project, iid = mergeRequest.iid, verdict, body](const QString& token) {
        if (token.isEmpty()) return QtFuture::makeReadyFuture(false);
        GitOperationToken busy = raiseCountedFlag(this, m_reviewSubmissionCount,
                                                  [this](bool on) { setIsSubmittingReview(on); });
        return runInBackground(m_gitPool,
                               [project, iid, verdict, body, token] {
                                   GitLabService::submitMergeRequestReview(project, iid, verdict, body,
                                                                           GitLabKeychainStore::baseURLString(), token);
                               })
            .then(this, [this, iid, verdict, busy](QFuture<void> submitted) {
                // The GitLab error is read from the finished future. The busy token held by this
                // step is released after either outcome.
                if (const auto failure = gitLabStepFailure(submitted)) {
                    showToast(*failure, failureSymbol, /*isError*/ true);
                    return false;
                }
                // GitLab writes merge requests with an exclamation mark, so number 7 reads "MR !7"
                // where GitHub has "PR #7".
                showToast(submittedToast(verdict, QStringLiteral("MR !") + QString::number(iid)), symbol(verdict));
                return true;
            });
    });
}
