/*
 * Mirrors the active repository's stashes as list rows. Both store signals lead to reload(), which
 * takes a fresh copy and then either updates the rows in place or resets the model.
 */
#include "UI/Stashes/StashListModel.h"

#include "Core/State/WorkspaceStore.h"

#include <algorithm>

StashListModel::StashListModel(WorkspaceStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store) {
    connect(&m_store, &WorkspaceStore::repositoriesChanged, this, &StashListModel::reload);
    connect(&m_store, &WorkspaceStore::activeRepositoryIDChanged, this, &StashListModel::reload);
    reload();
}

int StashListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_stashes.size()); }

QVariant StashListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return m_stashes[index.row()].message;
}

// Searches from the top by id; no value means the stash isn't among the current rows.
std::optional<int> StashListModel::rowOf(const QUuid& stashID) const {
    const auto found = std::find_if(m_stashes.cbegin(), m_stashes.cend(),
                                    [&](const StashEntry& stash) { return stash.id == stashID; });
    if (found == m_stashes.cend()) return std::nullopt;
    return int(found - m_stashes.cbegin());
}

void StashListModel::reload() {
    const auto repository = m_store.activeRepository();
    QList<StashEntry> stashes = repository ? repository->stashes : QList<StashEntry>{};
    // Sha and index must both match in order. Dropping the first of three stashes changes the
    // length, so that resets.
    const bool sameStashes =
        std::equal(stashes.cbegin(), stashes.cend(), m_stashes.cbegin(), m_stashes.cend(),
                   [](const StashEntry& a, const StashEntry& b) { return a.sha == b.sha && a.index == b.index; });
    if (sameStashes && !stashes.isEmpty()) {
        // The rows are the same, but other fields such as the file list may be new, so the copy is
        // replaced and all rows are announced as changed.
        m_stashes = std::move(stashes);
        Q_EMIT dataChanged(index(0), index(int(m_stashes.size()) - 1));
        return;
    }
    // Both lists are empty here, so views need no signal.
    if (sameStashes) return;
    beginResetModel();
    m_stashes = std::move(stashes);
    endResetModel();
}
