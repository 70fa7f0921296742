/*
 * Takes a repository out of the list, the missing set, the tabs and the actor registry, then
 * decides what is shown if it was the active one. The removal comes first, so the search for a
 * successor cannot find the same repository again. An unknown id changes nothing and shows no
 * toast.
 */
#include "Core/State/WorkspaceStore.h"

#include <algorithm>

void WorkspaceStore::removeRepositoryFromWorkspace(const QUuid& repositoryID) {
    const bool known = std::any_of(m_repositories.cbegin(), m_repositories.cend(),
                                   [&](const RepositoryItem& item) { return item.id == repositoryID; });
    if (!known) return;

    mutateRepositories([&](QList<RepositoryItem>& repositories) {
        repositories.removeIf([&](const RepositoryItem& item) { return item.id == repositoryID; });
    });
    if (isRepositoryMissing(repositoryID))
        mutateMissingRepositoryIDs([&](QSet<QUuid>& missing) { missing.remove(repositoryID); });
    if (m_openTabRepositoryIDs.contains(repositoryID))
        mutateOpenTabRepositoryIDs([&](QList<QUuid>& tabs) { tabs.removeAll(repositoryID); });
    // Work still running holds its own share of the actor and can finish.
    if (m_actors.contains(repositoryID)) mutateActors([&](ActorRegistry& actors) { actors.remove(repositoryID); });

    if (m_activeRepositoryID == repositoryID) {
        // The next repository shown is one that can be loaded: a missing folder would only show emptiness.
        std::optional<QUuid> next;
        // Open tabs come before the rest of the library. With tabs A (missing) and B, B is opened.
        for (auto tab = m_openTabRepositoryIDs.cbegin(); !next && tab != m_openTabRepositoryIDs.cend(); ++tab)
            if (!isRepositoryMissing(*tab)) next = *tab;
        for (auto item = m_repositories.cbegin(); !next && item != m_repositories.cend(); ++item)
            if (!isRepositoryMissing(item->id)) next = item->id;
        if (next) {
            openRepository(*next);  // saves
        } else {
            // Nothing loadable is left, so the library screen takes over.
            stopFileWatcher();
            handOverCommitBox(std::nullopt);
            setActiveRepositoryID(std::nullopt);
            setScreenMode(AppScreenMode::repositoriesLibrary);
            syncInitialSelectionsForActiveRepo();
            persistWorkspace();
        }
    } else {
        persistWorkspace();
    }
    showToast(QStringLiteral("Removed from KelvoGit (files kept on disk)"), QStringLiteral("trash"));
}
