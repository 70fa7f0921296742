/*
 * Narrows the store's repositories for one folder to those that match the typed text.
 */
#include "UI/Sidebar/RepoSwitcherFilter.h"

#include "Core/State/WorkspaceStore.h"

QList<RepositoryItem> matchingRepos(const WorkspaceStore& store, const std::optional<QUuid>& folderID,
                                    const QString& filterText) {
    QList<RepositoryItem> repositories = store.repositories(folderID);
    const QString query = filterText.trimmed().toLower();
    if (query.isEmpty()) return repositories;
    repositories.removeIf([&](const RepositoryItem& repository) {
        if (repository.name.toLower().contains(query) || repository.currentBranch.toLower().contains(query)) {
            return false;
        }
        // Looked up only when name and branch both fail. A matching folder name keeps all its
        // repositories; one without a folder is dropped here.
        const auto folder = store.folder(repository);
        return !(folder && folder->name.toLower().contains(query));
    });
    return repositories;
}
