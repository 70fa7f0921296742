/*
 * Gathers a title, a metadata line and a diff for a commit, the working copy or a pull or merge
 * request, and has the AI service explain them. Each entry point takes a ticket through
 * beginExplanation, which also resets and opens the sheet, then waits for the settings and the
 * diff, and ends in finishExplanation or failExplanation. Git and the service run on the git pool,
 * while the store's properties are changed in continuations bound to the store. The ticket decides
 * whether an answer that comes late may still be shown.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/GitEngine/CommitPatchReads.h"
#include "Core/GitEngine/GitCLIError.h"
#include "Core/GitEngine/GitOutputText.h"

#include <QLocale>

#include <algorithm>

namespace {

constexpr qsizetype shortSHACharacters = 7;

// The date is converted to local time first, so the day shown can differ from the one in the
// author's time zone.
QString commitMetadata(const Commit& commit) {
    const QLocale locale;
    const QDateTime local = commit.date.toLocalTime();
    return QStringLiteral("Commit ") + commit.shortSHA() + QStringLiteral(" by ") + commit.authorName +
           QStringLiteral(" on ") + locale.toString(local.date(), QLocale::ShortFormat) + u' ' +
           locale.toString(local.time(), QLocale::ShortFormat);
}

std::optional<Commit> commitWithSHA(const QList<Commit>& commits, const QString& sha) {
    const auto found =
        std::find_if(commits.cbegin(), commits.cend(), [&](const Commit& commit) { return commit.sha == sha; });
    if (found == commits.cend()) return std::nullopt;
    return *found;
}

// The files as one diff text, a "+++ b/" header before each file's patch.
QString requestDiff(const QList<PRChangedFile>& files) {
    // Files "a" and "b" give "+++ b/a", the patch of a, "+++ b/b", the patch of b, each starting
    // on a new line. A file with an empty patch still contributes its header, so the service
    // learns that it changed.
    QStringList blocks;
    for (const PRChangedFile& file : files) blocks.append(QStringLiteral("+++ b/") + file.filename + u'\n' + file.patch);
    return blocks.join(u'\n');
}

} // namespace

// The ticket is drawn under a null id instead of a repository's, so explanations of every kind and
// repository form one sequence, matching the single sheet they share: starting any of them makes
// the earlier tickets stale.
LoadTicket WorkspaceStore::beginExplanation() {
    const LoadTicket ticket = m_aiExplanations.begin(QUuid());
    setAiExplainResult(std::nullopt);
    // Reset in place: assigning an empty optional here trips a false "maybe uninitialized" in GCC 12.
    if (aiExplainFailure()) mutateAiExplainFailure([](std::optional<QString>& failure) { failure.reset(); });
    setIsLoadingAIExplain(true);
    setIsAIExplainSheetPresented(true);
    return ticket;
}

// The service is copied into the background task, which therefore does not touch the store. The
// continuation has the store as its context, so it runs on the store's thread and is dropped once
// the store is destroyed.
void WorkspaceStore::finishExplanation(const LoadTicket& ticket, const QString& title, const QString& metadata,
                                       const QString& rawDiff, const AIRequestSettings& settings) {
    runInBackground(m_gitPool, [title, metadata, rawDiff, settings, service = m_aiService] {
        return service.explainCommitOrDiff(title, metadata, rawDiff, settings);
    }).then(this, [this, ticket](const AIExplainResult& result) {
        // An overtaken answer leaves the loading flag alone, because the flag now belongs to the
        // newer explanation. If B starts while A is running, A's answer returns here and B's own
        // end clears the flag.
        if (!m_aiExplanations.isLatest(ticket)) return;
        setAiExplainResult(result);
        setIsLoadingAIExplain(false);
    });
}

// Follows the same ticket rule as finishExplanation, so a late failure cannot cover a newer
// explanation.
void WorkspaceStore::failExplanation(const LoadTicket& ticket, const QString& why) {
    if (!m_aiExplanations.isLatest(ticket)) return;
    setAiExplainFailure(why);
    setIsLoadingAIExplain(false);
}

void WorkspaceStore::explainCommit(const QString& sha) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    // The commit as the history shows it; a commit no list holds is named by its hash alone.
    std::optional<Commit> commit = commitWithSHA(activeCommitPool(*repository), sha);
    // The pool of the active view is asked first; the repository's own list is the second chance
    // for a commit that view does not hold.
    if (!commit) commit = commitWithSHA(repository->commits, sha);
    const QString title = commit ? commit->subject : sha.left(shortSHACharacters);
    const QString metadata = commit ? commitMetadata(*commit) : QStringLiteral("Commit ") + sha.left(shortSHACharacters);
    // Taken before the settings and the patch are awaited, so the order of the requests decides
    // which one is shown, not the order in which their answers arrive.
    const LoadTicket ticket = beginExplanation();

    withCurrentAISettings([this, ticket, actor, sha, title, metadata](const AIRequestSettings& settings) {
        // A merge is explained by what it brought to its first parent.
        runInBackground(m_gitPool, [actor, sha] { return CommitPatchReads::changeToExplain(*actor, sha); })
            .then(this,
                  [this, ticket, title, metadata, settings](const QString& patch) {
                      finishExplanation(ticket, title, metadata, patch, settings);
                  })
            .onFailed(this, [this, ticket](const GitCLIError& error) {
                // A git failure in the patch read skips the continuation above and lands here, so
                // the service is not asked and the sheet gets git's description.
                failExplanation(ticket, error.errorDescription());
            });
    });
}

void WorkspaceStore::explainWorkingCopyDiff() {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    const QString title = QStringLiteral("Working Copy Changes (") + repository->name + u')';
    // Every entry as the last refresh listed it: a path changed on both sides counts twice, and untracked
    // files count although the diff does not show them.
    const QString metadata = QStringLiteral("Working Copy on branch ") + repository->currentBranch +
                             QStringLiteral(" (%1 changed files)").arg(repository->workingCopyFiles.size());
    const LoadTicket ticket = beginExplanation();

    withCurrentAISettings([this, ticket, actor, title, metadata](const AIRequestSettings& settings) {
        runInBackground(m_gitPool,
                        [actor] {
                            // Two patches are read, first with `stagedOnly` true, then false.
                            // Empty ones are left out before joining: if only the second has text,
                            // the result is that text without a leading line break.
                            QStringList patches;
                            for (const bool stagedOnly : {true, false}) {
                                const QString patch = GitOutputText::decoded(actor->createPatchFromWorkingCopy(stagedOnly));
                                if (!patch.isEmpty()) patches.append(patch);
                            }
                            return patches.join(u'\n');
                        })
            .then(this,
                  [this, ticket, title, metadata, settings](const QString& diff) {
                      finishExplanation(ticket, title, metadata, diff, settings);
                  })
            .onFailed(this, [this, ticket](const GitCLIError& error) {
                failExplanation(ticket, error.errorDescription());
            });
    });
}

void WorkspaceStore::explainPullRequest(const GitHubPullRequest& pullRequest) {
    const QString metadata = QStringLiteral("GitHub PR #%1 by @").arg(pullRequest.number) + pullRequest.user.login +
                             QStringLiteral(" (") + pullRequest.head.ref + QStringLiteral(" \u2192 ") +
                             pullRequest.base.ref + u')';
    // The store keeps the files of one pull request at a time, so the id must match as well. An
    // empty list counts as not loaded and is fetched again.
    const bool loaded = prChangedFilesPullRequestID() == pullRequest.id && !prChangedFiles().isEmpty();
    explainRequestFiles(pullRequest.title, metadata,
                        loaded ? QtFuture::makeReadyFuture() : loadPRReviewDetails(pullRequest),
                        [this, id = pullRequest.id] {
                            // Asked only after the load has ended. If another pull request's files
                            // have taken the place by then, an empty list is returned, so this
                            // title is never explained with the other's changes.
                            return prChangedFilesPullRequestID() == id ? prChangedFiles() : QList<PRChangedFile>();
                        });
}

void WorkspaceStore::explainMergeRequest(const GitLabMergeRequest& mergeRequest) {
    const QString metadata = QStringLiteral("GitLab MR !%1 by @").arg(mergeRequest.iid) +
                             mergeRequest.author.username + QStringLiteral(" (") + mergeRequest.sourceBranch +
                             QStringLiteral(" \u2192 ") + mergeRequest.targetBranch + u')';
    // The same test as for pull requests, against the merge request's own slot in the store.
    const bool loaded = mrChangedFilesMergeRequestID() == mergeRequest.id && !mrChangedFiles().isEmpty();
    explainRequestFiles(mergeRequest.title, metadata,
                        loaded ? QtFuture::makeReadyFuture() : loadMRReviewDetails(mergeRequest),
                        [this, id = mergeRequest.id] {
                            return mrChangedFilesMergeRequestID() == id ? mrChangedFiles() : QList<PRChangedFile>();
                        });
}

// Shared end of both request kinds. `load` may already be finished, and `filesOfRequest` is a
// function rather than a list because the files may not be in the store until `load` ends.
void WorkspaceStore::explainRequestFiles(const QString& title, const QString& metadata, QFuture<void> load,
                                         std::function<QList<PRChangedFile>()> filesOfRequest) {
    const LoadTicket ticket = beginExplanation();
    // The lambda is mutable because attaching a continuation changes `load`. A future takes one
    // continuation, so this callback may run only once. The continuation accepts the future
    // itself, which lets it run even after a load that ended with an exception.
    withCurrentAISettings([this, ticket, title, metadata, load = std::move(load),
                           filesOfRequest = std::move(filesOfRequest)](const AIRequestSettings& settings) mutable {
        // A loader reports its own failure; the explanation goes on with whatever the store then holds.
        load.then(this, [this, ticket, title, metadata, filesOfRequest, settings](const QFuture<void>&) {
            finishExplanation(ticket, title, metadata, requestDiff(filesOfRequest()), settings);
        });
    });
}
