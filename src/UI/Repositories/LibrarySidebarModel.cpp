/*
 * Flattens the store's repositories, folders and GitHub account into one list of sidebar rows in a
 * fixed order of sections: Library, Folders, Services. Each of the connected store signals leads
 * to reload, which counts everything anew and replaces all rows within one model reset. Alongside
 * the rows it refreshes the selected filter, folder count and header controls, so these agree with
 * the rows once the reset ends. Row numbers therefore hold only until the next reload, and callers
 * find a row again by folder or filter.
 */
#include "UI/Repositories/LibrarySidebarModel.h"

#include "Core/State/WorkspaceStore.h"

#include <QHash>

LibrarySidebarModel::LibrarySidebarModel(WorkspaceStore& store, QObject* parent) : QAbstractListModel(parent), m_store(store) {
    // The braced list needs one common type, so a signal added here must have the same signature
    // as the others.
    for (const auto signal : {&WorkspaceStore::repositoriesChanged, &WorkspaceStore::logicalFoldersChanged,
                              &WorkspaceStore::folderSortOrderChanged, &WorkspaceStore::libraryFilterChanged,
                              &WorkspaceStore::githubUserChanged, &WorkspaceStore::githubUserReposChanged})
        connect(&store, signal, this, &LibrarySidebarModel::reload);
    reload();
}

// The list is flat: a valid parent is itself a row and has no children.
int LibrarySidebarModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant LibrarySidebarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_rows.at(index.row()).title;
    return {};
}

int LibrarySidebarModel::rowOfFolder(const QUuid& folderID) const {
    // The kind is tested first because only folder rows are sure to hold a folder to dereference.
    for (int index = 0; index < m_rows.size(); ++index)
        if (m_rows[index].kind == LibrarySidebarRow::Kind::folder && m_rows[index].folder->id == folderID) return index;
    return -1;
}

int LibrarySidebarModel::rowOfFilter(const LibraryFilter& filter) const {
    // Headers keep the default filter, which is the one for all repositories. Without this test,
    // looking that filter up would return row 0, the "Library" header, instead of row 1.
    for (int index = 0; index < m_rows.size(); ++index)
        if (m_rows[index].kind != LibrarySidebarRow::Kind::header && m_rows[index].filter == filter) return index;
    return -1;
}

void LibrarySidebarModel::reload() {
    using Kind = LibrarySidebarRow::Kind;
    const QList<RepositoryItem>& repositories = m_store.repositories();
    int favorites = 0;
    int dirty = 0;
    int ungrouped = 0;
    QHash<QUuid, int> perFolder;
    for (const RepositoryItem& repository : repositories) {
        if (repository.isFavorite) ++favorites;
        if (!repository.workingCopyFiles.isEmpty()) ++dirty;
        // Indexing the hash creates a missing entry at zero, so a folder's first repository brings
        // it to 1.
        if (repository.logicalFolderID) ++perFolder[*repository.logicalFolderID];
        else ++ungrouped;
    }

    // A reset makes views discard their indexes and selection, so all members that describe the
    // rows are replaced before endResetModel lets views read again.
    beginResetModel();
    m_rows.clear();
    m_selectedFilter = m_store.libraryFilter();
    m_rows.append({.kind = Kind::header, .title = QStringLiteral("Library")});
    const auto filterRow = [](const QString& title, const LibraryFilter& filter, int count) {
        return LibrarySidebarRow{.kind = Kind::filter, .title = title, .filter = filter, .count = count};
    };
    m_rows.append(filterRow(QStringLiteral("All Repositories"), LibraryFilter::all(), int(repositories.size())));
    m_rows.append(filterRow(QStringLiteral("Favorites"), LibraryFilter::favorites(), favorites));
    m_rows.append(filterRow(QStringLiteral("With Changes"), LibraryFilter::dirty(), dirty));
    m_rows.append(filterRow(QStringLiteral("Ungrouped"), LibraryFilter::ungrouped(), ungrouped));

    m_rows.append({.kind = Kind::header, .title = QStringLiteral("Folders"), .isFoldersHeader = true});
    const QList<LogicalFolder> folders = m_store.displayedLogicalFolders();
    m_folderCount = int(folders.size());
    for (int position = 0; position < folders.size(); ++position) {
        const LogicalFolder& folder = folders[position];
        // The position counts in displayed order, which the store's sort order may make different
        // from the stored one. A folder without repositories is absent from the hash, and value
        // then gives 0.
        m_rows.append({.kind = Kind::folder,
                       .title = folder.name,
                       .filter = LibraryFilter::folder(folder.id),
                       .folder = folder,
                       .folderPosition = position,
                       .count = perFolder.value(folder.id),
                       .detail = folder.subtitle});
    }
    // The values follow the field order of LibrarySidebarFolderControls: sort menu, auto-group,
    // sort order.
    m_folderControls = {m_store.logicalFolders().size() >= 2, !repositories.isEmpty(), m_store.folderSortOrder()};

    m_rows.append({.kind = Kind::header, .title = QStringLiteral("Services")});
    const auto& user = m_store.githubUser();
    // The count covers the repositories the store holds for the account; at zero the delegate
    // draws no number.
    m_rows.append({.kind = Kind::github,
                   .title = QStringLiteral("GitHub"),
                   .filter = LibraryFilter::github(),
                   .count = int(m_store.githubUserRepos().size()),
                   .detail = user ? "@" + user->login : QStringLiteral("Not signed in"),
                   .isSignedIn = user.has_value()});
    endResetModel();
}
