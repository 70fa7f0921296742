/*
 * Keeps a snapshot of what the sidebar shows and the flat row list built from it. Each connected
 * store signal leads to reload(), which gathers the current state, compares it with the snapshot
 * and resets the model only when something differs. Rows hold indices into the snapshot, so the
 * two must always be replaced together, inside one reset.
 */
#include "UI/Sidebar/RepoSidebarModel.h"

#include "Core/GitHub/GitHubService.h"
#include "Core/GitLab/GitLabKeychainStore.h"
#include "Core/GitLab/GitLabService.h"
#include "Core/State/WorkspaceStore.h"

namespace {

// Leaves the hovered drop branch out: it changes how a row is painted, not which rows exist, so it
// must not cause a reset.
bool sameViewState(const SidebarViewState& a, const SidebarViewState& b) {
    return a.expandedBranchFolders == b.expandedBranchFolders && a.expandedRemotes == b.expandedRemotes;
}

}  // namespace

RepoSidebarModel::RepoSidebarModel(WorkspaceStore& store, const SidebarViewState& state, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_state(state) {
    for (const auto signal : {&WorkspaceStore::activeRepositoryIDChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::activeRemotesChanged, &WorkspaceStore::sidebarCIRunsChanged,
                              &WorkspaceStore::isLoadingSidebarCIChanged, &WorkspaceStore::githubUserChanged,
                              &WorkspaceStore::gitlabUserChanged, &WorkspaceStore::pullRequestsChanged,
                              &WorkspaceStore::isAwaitingActiveRepositoryChanged}) {
        connect(&m_store, signal, this, &RepoSidebarModel::reload);
    }
    // Matches the placeholder that reload() builds when no repository is active, so this field
    // cannot make the two differ.
    m_content.repository.lastActivity = {};
    reload();
}

int RepoSidebarModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant RepoSidebarModel::data(const QModelIndex& index, int role) const {
    // Only the accessible text is served, so the usual display role yields nothing.
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::AccessibleTextRole) return {};
    const SidebarRow& row = m_rows[index.row()];
    switch (row.kind) {
    case SidebarRow::Kind::branch:
    case SidebarRow::Kind::remoteBranch: return branch(row).name;
    case SidebarRow::Kind::branchFolder: return m_content.branchFolders[row.group].prefix;
    case SidebarRow::Kind::remoteGroup: return m_content.remoteGroups[row.group].remoteName;
    case SidebarRow::Kind::tag: return m_content.repository.tags[row.item].name;
    case SidebarRow::Kind::submodule: return m_content.repository.submodules[row.item].name;
    default: return {};
    }
}

std::optional<SidebarCIState> RepoSidebarModel::ciState(const WorkspaceStore& store) {
    const auto repository = store.activeRepository();
    if (!repository || !GitHubService::parseRemote(repository->remoteURL)) return std::nullopt;
    const bool isGitLab =
        GitLabService::parseRemoteURL(repository->remoteURL, GitLabKeychainStore::configuredHost()).has_value();
    return SidebarCIState{
        .title = isGitLab ? QStringLiteral("GitLab CI") : QStringLiteral("CI / CD"),
        .isGitLab = isGitLab,
        .isSignedIn = isGitLab ? store.gitlabUser().has_value() : store.githubUser().has_value(),
        .isLoading = store.isLoadingSidebarCI(),
        .runs = store.sidebarCIRuns(),
    };
}

void RepoSidebarModel::reload() {
    // With no repository active the sidebar shows an empty placeholder.
    RepositoryItem repository = m_store.activeRepository().value_or(RepositoryItem{.lastActivity = {}});
    // The placeholder borrows the id already held, so that repeated reloads without a repository
    // do not look like a change through the id alone.
    if (!m_store.activeRepository()) repository.id = m_content.repository.id;
    const QList<GitRemote> remotes = m_store.activeRepository() ? m_store.activeRemotes() : QList<GitRemote>{};
    auto ci = ciState(m_store);
    const int pullRequestCount = int(m_store.pullRequests().size());
    const bool isAwaitingRepository = m_store.activeRepository() && m_store.isAwaitingActiveRepository();

    const bool sameTree = repository == m_content.repository && remotes == m_remotes;
    const bool sameRest = ci == m_content.ci && pullRequestCount == m_content.pullRequestCount &&
                          isAwaitingRepository == m_content.isAwaitingRepository;
    // The empty check forces the first build even when the state equals the defaults. Later it has
    // no effect, since rows() always adds at least the fixed headers.
    if (sameTree && sameRest && sameViewState(m_state, m_builtState) && !m_rows.isEmpty()) return;

    beginResetModel();
    // The branch tree is regrouped only when the repository or its remotes changed. This replaces
    // the whole content, CI state and counts included, so those fields have to be assigned after
    // it.
    if (!sameTree) {
        m_content = RepoSidebarRows::content(repository, remotes);
        m_remotes = remotes;
    }
    m_content.ci = std::move(ci);
    m_content.pullRequestCount = pullRequestCount;
    m_content.isAwaitingRepository = isAwaitingRepository;
    // A copy is needed because m_state refers to the live view state, which its owner changes
    // before calling reload().
    m_builtState = m_state;
    m_rows = RepoSidebarRows::rows(m_content, m_state);
    endResetModel();
}
