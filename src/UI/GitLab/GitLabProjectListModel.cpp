/*
 * Rebuilds a list of rows from the store whenever one of four store signals fires. The projects
 * pass through a static filter, and each survivor is paired with its local repository at that
 * moment. The running clone is kept apart from the rows, by project id, so it survives a rebuild.
 */
#include "UI/GitLab/GitLabProjectListModel.h"

#include "Core/State/WorkspaceStore.h"

GitLabProjectListModel::GitLabProjectListModel(WorkspaceStore& store, QObject* parent)
    : QAbstractListModel(parent), m_store(store) {
    for (const auto signal : {&WorkspaceStore::gitlabProjectsChanged, &WorkspaceStore::repositoriesChanged,
                              &WorkspaceStore::librarySearchQueryChanged,
                              &WorkspaceStore::githubVisibilityFilterChanged})
        connect(&m_store, signal, this, &GitLabProjectListModel::reload);
    // The signals report later changes only, so the first fill is done here.
    reload();
}

QList<GitLabProject> GitLabProjectListModel::filtered(const QList<GitLabProject>& projects, int visibilityFilter,
                                                      const QString& searchQuery) {
    const QString query = searchQuery.trimmed().toLower();
    QList<GitLabProject> shown;
    for (const GitLabProject& project : projects) {
        // A filter value other than 1 or 2 skips neither kind.
        if (visibilityFilter == 1 && project.isPrivate()) continue;
        if (visibilityFilter == 2 && !project.isPrivate()) continue;
        if (!query.isEmpty() && !project.pathWithNamespace.toLower().contains(query) &&
            !project.description.value_or(QString()).toLower().contains(query))
            continue;
        shown.append(project);
    }
    return shown;
}

QVariant GitLabProjectListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole) return m_rows[index.row()].project.pathWithNamespace;
    return {};
}

void GitLabProjectListModel::setCloningProjectID(std::optional<qint64> id) {
    m_cloningProjectID = id;
    // Every row is reported, since a running clone changes the look of the other Clone buttons
    // too. With no rows, the last index would be -1.
    if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void GitLabProjectListModel::reload() {
    beginResetModel();
    m_rows.clear();
    for (const GitLabProject& project : filtered(m_store.gitlabProjects(), m_store.githubVisibilityFilter(),
                                                 m_store.librarySearchQuery()))
        m_rows.append({project, m_store.localRepository(project)});
    endResetModel();
}
