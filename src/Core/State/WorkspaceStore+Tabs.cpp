#include "Core/State/WorkspaceStore.h"

#include "Core/State/MissingRepositories.h"
#include "Core/State/SelectionCarryOver.h"

#include <algorithm>

void WorkspaceStore::openRepository(const QUuid& repositoryID) {
    const auto repository = std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                         [&](const RepositoryItem& item) { return item.id == repositoryID; });
    if (repository == m_repositories.cend()) return;
    // A missing folder would only show an empty workspace: the person hears what they can do instead, and
    // nothing else changes. One that is back (a disk reconnected) opens.
    if (isRepositoryMissing(repositoryID) && MissingRepositories::updateMark(*this, *repository)) {
        MissingRepositories::showToast(*this, *repository);
        return;
    }

    const bool switches = m_activeRepositoryID != repositoryID;
    handOverCommitBox(repositoryID);
    setActiveRepositoryID(repositoryID);
    if (!m_openTabRepositoryIDs.contains(repositoryID)) {
        mutateOpenTabRepositoryIDs([&](QList<QUuid>& tabs) { tabs.append(repositoryID); });
    }
    // Git starts reading while the window builds its views for the repository; the results are applied on
    // this thread, after this function has set the selections they are matched against.
    configureWatcherAndRefreshActiveRepo();
    setScreenMode(AppScreenMode::repositoryWorkspace);
    setSidebarSelection(RepoSidebarDestination::workingCopy());
    setScopedCommits(std::nullopt);
    // The pull requests listed were the previous repository's; the merge requests wait for their refresh.
    setPullRequests({});
    setSelectedPRID(std::nullopt);
    setSelectedPRCheckRuns({});
    syncInitialSelectionsForActiveRepo();
    // Search results belong to the repository searched; the query and mode stay for the next search.
    if (switches) dropHistorySearchResults();
    persistWorkspace();
}

void WorkspaceStore::closeTab(const QUuid& repositoryID) {
    mutateOpenTabRepositoryIDs([&](QList<QUuid>& tabs) { tabs.removeAll(repositoryID); });

    if (m_activeRepositoryID != repositoryID) {
        persistWorkspace();
        return;
    }
    // The next tab shown is one whose folder is there.
    const auto next = std::find_if(m_openTabRepositoryIDs.cbegin(), m_openTabRepositoryIDs.cend(),
                                   [this](const QUuid& id) { return !isRepositoryMissing(id); });
    if (next != m_openTabRepositoryIDs.cend()) {
        const QUuid nextID = *next;
        openRepository(nextID);
        return;
    }
    // The last tab: back to the library. What was loaded and selected stays as it is.
    stopFileWatcher();
    handOverCommitBox(std::nullopt);
    setActiveRepositoryID(std::nullopt);
    setScreenMode(AppScreenMode::repositoriesLibrary);
    persistWorkspace();
}

void WorkspaceStore::syncInitialSelectionsForActiveRepo() {
    const auto repository = activeRepository();
    if (!repository) {
        setSelectedFileID(std::nullopt);
        setSelectedCommitID(std::nullopt);
        setSelectedCommitFileID(std::nullopt);
        setSelectedStashID(std::nullopt);
        setImageDiffs({});
        return;
    }
    // From the state loaded last, before any refresh: the first unstaged file, the newest commit and its
    // first changed file (when its files are loaded), the newest stash.
    setSelectedFileID(carriedFileSelection(repository->workingCopyFiles, std::nullopt));
    setSelectedCommitID(carriedCommitSelection(repository->commits, std::nullopt));
    const QList<FileChange> firstCommitFiles =
        repository->commits.isEmpty() ? QList<FileChange>{} : repository->commits.first().changedFiles;
    setSelectedCommitFileID(firstCommitFiles.isEmpty() ? std::nullopt
                                                       : std::optional<QUuid>(firstCommitFiles.first().id));
    setSelectedStashID(repository->stashes.isEmpty() ? std::nullopt
                                                     : std::optional<QUuid>(repository->stashes.first().id));
}
