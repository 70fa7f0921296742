/*
 * Keeps the rows of the GitHub list as a snapshot of the store: four store signals lead to the
 * same full rebuild, which filters the account's repositories and looks up the library copy of
 * those kept. The id being cloned is held apart from the rows, so it outlives a rebuild and is
 * compared with a row's id when the view asks.
 */
#include "UI/GitHub/GitHubRepositoryListModel.h"

#include "Core/State/WorkspaceStore.h"

GitHubRepositoryListModel::GitHubRepositoryListModel(WorkspaceStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    for (const auto signal : {&WorkspaceStore::githubUserReposChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::librarySearchQueryChanged, &WorkspaceStore::githubVisibilityFilterChanged})
        connect(&m_store, signal, this, &GitHubRepositoryListModel::reload);
    reload();
}

QList<GitHubRepository> GitHubRepositoryListModel::filtered(const QList<GitHubRepository>& repositories, int visibility,
                                                            const QString& searchText) {
    const QString query = searchText.trimmed().toLower();
    QList<GitHubRepository> kept;
    for (const GitHubRepository& repository : repositories) {
        // With visibility 2 and the search " Kit ", the query is "kit": a public "me/kit" is
        // dropped here, while a private "me/tools" described as "Starter Kit" is kept.
        if (visibility == 1 && repository.isPrivate) continue;
        if (visibility == 2 && !repository.isPrivate) continue;
        if (!query.isEmpty() && !repository.fullName.toLower().contains(query) &&
            !(repository.description && repository.description->toLower().contains(query)))
            continue;
        kept.append(repository);
    }
    return kept;
}

void GitHubRepositoryListModel::setCloningID(const std::optional<qint64>& id) {
    m_cloningID = id;
    // An empty model has no first and last index to report. The button state changes on all rows,
    // not just the cloned one, so the whole range is announced.
    if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1), {isCloningRole, isAnyCloningRole});
}

QVariant GitHubRepositoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole: return row.repository.fullName;
    case repositoryRole: return QVariant::fromValue(row.repository);
    case hasLocalCopyRole: return row.localCopy.has_value();
    // An unset id compares unequal to any repository id, so no row counts as cloning then.
    case isCloningRole: return m_cloningID == row.repository.id;
    case isAnyCloningRole: return m_cloningID.has_value();
    default: return {};
    }
}

void GitHubRepositoryListModel::reload() {
    beginResetModel();
    m_rows.clear();
    for (const GitHubRepository& repository :
         filtered(m_store.githubUserRepos(), m_store.githubVisibilityFilter(), m_store.librarySearchQuery())) {
        const auto local = m_store.localRepository(repository);
        m_rows.append({repository, local ? std::optional<QUuid>(local->id) : std::nullopt});
    }
    endResetModel();
}
