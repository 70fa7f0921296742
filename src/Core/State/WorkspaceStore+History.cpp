#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"

#include <algorithm>

namespace {

constexpr int commitsPerPage = 250;

bool containsQuery(const QString& field, const QString& loweredQuery) {
    return field.toLower().contains(loweredQuery);
}

bool matchesQuery(const Commit& commit, const QString& loweredQuery) {
    return containsQuery(commit.subject, loweredQuery) || containsQuery(commit.authorName, loweredQuery) ||
           containsQuery(commit.sha, loweredQuery) ||
           std::any_of(commit.refBadges.cbegin(), commit.refBadges.cend(),
                       [&](const CommitRefBadge& badge) { return containsQuery(badge.name, loweredQuery); });
}

// The full name of the ref a sidebar row stands for. A short name can be ambiguous (a tag and a branch
// both called "v2"), and git would then pick the tag for the branch's row.
std::optional<QString> scopedRef(const RepoSidebarDestination& destination, const RepositoryItem& repository) {
    const QUuid id = destination.payloadID().value_or(QUuid());
    switch (destination.kind()) {
    case RepoSidebarDestination::Kind::localBranch:
    case RepoSidebarDestination::Kind::remoteBranch:
        if (const auto branch = elementWithID(repository.branches, id)) return branch->fullRef();
        return std::nullopt;
    case RepoSidebarDestination::Kind::tag:
        if (const auto tag = elementWithID(repository.tags, id)) return QStringLiteral("refs/tags/") + tag->name;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

QList<Commit> WorkspaceStore::filteredCommits() const {
    const auto repository = activeRepository();
    if (!repository) return {};
    const QList<Commit>& pool = activeCommitPool(*repository);
    // A git search's results are shown as they are; the search text only filters loaded history.
    if (m_historySearchMode != HistorySearchMode::message && m_pickaxeSearchResults) return pool;
    const QString query = m_historySearchQuery.trimmed().toLower();
    if (query.isEmpty()) return pool;
    QList<Commit> matching;
    std::copy_if(pool.cbegin(), pool.cend(), std::back_inserter(matching),
                 [&](const Commit& commit) { return matchesQuery(commit, query); });
    return matching;
}

QFuture<void> WorkspaceStore::loadCommitsForSidebarSelection() {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    // Every choice, also one that loads nothing, makes an earlier scoped load stale: a branch's history
    // arriving after the sidebar moved on must not bring its scope back.
    const LoadTicket ticket = m_scopedHistoryLoads.begin(repository->id);
    const RepoSidebarDestination destination = m_sidebarSelection;

    if (destination.kind() == RepoSidebarDestination::Kind::historyAll) {
        const auto selected = selectedCommit();
        setScopedCommits(std::nullopt);
        const auto& commits = repository->commits;
        const auto sameCommit =
            selected ? std::find_if(commits.cbegin(), commits.cend(),
                                    [&](const Commit& commit) { return commit.sha == selected->sha; })
                     : commits.cend();
        if (sameCommit != commits.cend()) {
            setSelectedCommitID(sameCommit->id);
        } else {
            setSelectedCommitID(commits.isEmpty() ? std::nullopt : std::optional(commits.first().id));
        }
        return loadDetailsForSelectedCommit();
    }

    const auto ref = scopedRef(destination, *repository);
    if (!ref) {
        // Another destination, or a branch or tag that no longer exists: the whole history again.
        setScopedCommits(std::nullopt);
        return QtFuture::makeReadyFuture();
    }
    const auto actor = actorFor(*repository);
    return runInBackground(m_gitPool,
                           [actor, ref = *ref, limit = m_historyCommitLimit] { return actor->loadCommits(ref, limit); })
        .then(this,
              [this, ticket](const QList<Commit>& commits) {
                  if (!m_scopedHistoryLoads.isCurrent(ticket, m_activeRepositoryID))
                      return QtFuture::makeReadyFuture();
                  setScopedCommits(commits);
                  setSelectedCommitID(commits.isEmpty() ? std::nullopt : std::optional(commits.first().id));
                  return loadDetailsForSelectedCommit();
              })
        .onFailed(this, [] { return QtFuture::makeReadyFuture(); })  // a failed load keeps the scope shown
        .unwrap();
}

void WorkspaceStore::loadMoreCommits() {
    mutateHistoryCommitLimit([](int& limit) { limit += commitsPerPage; });
    const auto repository = activeRepository();
    if (!repository) return;
    // The refresh finds the scoped branch or tag again among the reloaded ones; the scope is that
    // repository's, so another one shown by then keeps its own history and selection.
    refreshChangedRepository(repository->id, /*silent*/ false).then(this, [this, repositoryID = repository->id] {
        if (isActiveRepository(repositoryID) && m_scopedCommits) loadCommitsForSidebarSelection();
    });
}

void WorkspaceStore::jumpToCommit(const QString& sha) {
    setSidebarSelection(RepoSidebarDestination::historyAll());
    if (m_scopedCommits) setScopedCommits(std::nullopt);
    revealCommitInHistory(sha);
}

void WorkspaceStore::revealCommitInHistory(const QString& sha) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto& commits = repository->commits;
    const auto found =
        std::find_if(commits.cbegin(), commits.cend(), [&](const Commit& commit) { return commit.sha == sha; });
    if (found != commits.cend()) {
        selectCommit(found->id);
        return;
    }
    // Fewer commits than asked for: the whole history is loaded, and the commit is not part of it.
    if (commits.size() < m_historyCommitLimit) {
        showToast(QStringLiteral("Commit %1 is not in the history").arg(sha.left(7)),
                  QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
        return;
    }
    mutateHistoryCommitLimit([](int& limit) { limit += commitsPerPage; });
    const QUuid repositoryID = repository->id;
    refreshChangedRepository(repositoryID).then(this, [this, sha, repositoryID] {
        // The user moved on to another repository: the jump belongs to the one it started in.
        if (m_activeRepositoryID == repositoryID) revealCommitInHistory(sha);
    });
}
