/*
 * Keeps a snapshot of the store's filtered commits as a flat list of rows. Each connected store
 * signal leads to reload(), which fetches the list again and then does one of three things:
 * nothing, an in-place update, or a full reset. The lane count is taken again whenever the
 * snapshot is replaced.
 */
#include "UI/History/CommitListModel.h"

#include "Core/State/WorkspaceStore.h"

#include <algorithm>

namespace {

// With both end iterators given, std::equal also compares the lengths, so a list that merely
// starts with the other does not match.
bool sameCommitsInOrder(const QList<Commit>& a, const QList<Commit>& b) {
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                      [](const Commit& left, const Commit& right) { return left.sha == right.sha; });
}

}  // namespace

CommitListModel::CommitListModel(WorkspaceStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store) {
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::activeRepositoryIDChanged,
                              &WorkspaceStore::scopedCommitsChanged, &WorkspaceStore::pickaxeSearchResultsChanged,
                              &WorkspaceStore::historySearchQueryChanged, &WorkspaceStore::historySearchModeChanged,
                              &WorkspaceStore::historyCommitLimitChanged}) {
        connect(&m_store, signal, this, &CommitListModel::reload);
    }
    reload();
}

int CommitListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_commits.size()) + (m_hasLoadMoreRow ? 1 : 0);
}

QVariant CommitListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    if (isLoadMoreRow(index.row())) return loadMoreTitle();
    if (index.row() >= m_commits.size()) return {};
    return m_commits[index.row()].subject;
}

std::optional<int> CommitListModel::rowOf(const QUuid& commitID) const {
    const auto found = std::find_if(m_commits.cbegin(), m_commits.cend(),
                                    [&](const Commit& commit) { return commit.id == commitID; });
    if (found == m_commits.cend()) return std::nullopt;
    return int(found - m_commits.cbegin());
}

int CommitListModel::laneCount(const QList<Commit>& commits) {
    int largest = 0;
    for (const Commit& commit : commits) largest = std::max(largest, commit.graph.lane);
    // Lanes count from 0: a largest lane of 3 gives 4, one of 12 gives 10, and an empty list gives
    // 1.
    return std::clamp(largest + 1, 1, maximumLanes);
}

void CommitListModel::reload() {
    QList<Commit> commits = m_store.filteredCommits();
    // The test counts the commits shown, not those loaded: a filter or a search hides the button.
    const bool hasLoadMoreRow = !commits.isEmpty() && commits.size() >= m_store.historyCommitLimit();
    const bool sameRows = hasLoadMoreRow == m_hasLoadMoreRow;
    // QList shares its data until one copy is changed, so the same data pointer and size mean that
    // nothing has changed since the last reload.
    if (sameRows && commits.constData() == m_commits.constData() && commits.size() == m_commits.size()) return;
    // An empty list must not get here: the last index below would be invalid.
    if (sameRows && !commits.isEmpty() && sameCommitsInOrder(commits, m_commits)) {
        m_commits = std::move(commits);
        // The same commits can come with another graph (a search lays out its results among themselves).
        m_totalLanes = laneCount(m_commits);
        Q_EMIT dataChanged(index(0), index(int(m_commits.size()) - 1));
        return;
    }
    // rowCount depends on both the commits and the load-more flag, so both change between the
    // begin and end calls, and views never see one without the other.
    beginResetModel();
    m_commits = std::move(commits);
    m_hasLoadMoreRow = hasLoadMoreRow;
    m_totalLanes = laneCount(m_commits);
    endResetModel();
}
