#include "Core/State/WorkspaceStore.h"

#include "Core/GitHub/GitHubService.h"

#include <algorithm>

namespace {

bool passesFilter(const RepositoryItem& repository, const LibraryFilter& filter) {
    switch (filter.kind()) {
    case LibraryFilter::Kind::folder:
        return repository.logicalFolderID == filter.folderID();
    case LibraryFilter::Kind::all:
        return true;
    case LibraryFilter::Kind::favorites:
        return repository.isFavorite;
    case LibraryFilter::Kind::dirty:
        return !repository.workingCopyFiles.isEmpty();
    case LibraryFilter::Kind::ungrouped:
        return !repository.logicalFolderID;
    case LibraryFilter::Kind::github:
    case LibraryFilter::Kind::gitlab:
        return false;  // those tabs list hosted repositories, not library entries
    }
    return false;
}

}  // namespace

QList<RepositoryItem> WorkspaceStore::filteredLibraryRepositories() const {
    const QString query = m_librarySearchQuery.trimmed().toLower();
    QList<RepositoryItem> shown;
    for (const RepositoryItem& repository : m_repositories) {
        if (!passesFilter(repository, m_libraryFilter)) continue;
        // A plain substring of the name, the branch or the stored path: a two-word query must occur as is.
        if (!query.isEmpty() && !repository.name.toLower().contains(query) &&
            !repository.currentBranch.toLower().contains(query) && !repository.localPath.toLower().contains(query))
            continue;
        shown.append(repository);
    }
    return shown;
}

void WorkspaceStore::toggleFavorite(const QUuid& repositoryID) {
    const auto found = std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                    [&](const RepositoryItem& item) { return item.id == repositoryID; });
    if (found == m_repositories.cend()) return;
    const qsizetype index = found - m_repositories.cbegin();
    mutateRepositories([&](QList<RepositoryItem>& repositories) {
        repositories[index].isFavorite = !repositories[index].isFavorite;
    });
    persistWorkspace();
}

std::optional<RepositoryItem> WorkspaceStore::localRepository(const GitHubRepository& repository) const {
    const QString fullName = repository.fullName.toLower();
    const QString name = repository.name.toLower();
    // A remote that names the repository wins over any name, wherever it stands in the library: a clone
    // under another folder name is that repository, and a same-named folder of another project is not.
    std::optional<RepositoryItem> byName;
    for (const RepositoryItem& item : m_repositories) {
        if (const auto remote = GitHubService::parseRemote(item.remoteURL)) {
            if ((remote->owner + u'/' + remote->repo).toLower() == fullName) return item;
        } else if (!byName && item.name.toLower() == name) {
            byName = item;
        }
    }
    return byName;
}
