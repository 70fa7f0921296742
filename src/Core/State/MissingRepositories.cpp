#include "Core/State/MissingRepositories.h"

#include "Core/State/LocalPath.h"
#include "Core/State/WorkspaceStore.h"

#include <QFileInfo>

#include <algorithm>

namespace MissingRepositories {

namespace {

// Drops what was last loaded from a folder that has gone, so nothing that is no longer there is shown or
// acted on: the repository keeps what the library stores of it, as at a start without its folder. The
// active one also loses its selections, remotes and operation in progress, and shows its working copy,
// which says the folder is missing.
void forgetLoadedState(WorkspaceStore& store, const RepositoryItem& repository) {
    const RepositoryItem stored{.id = repository.id,
                                .name = repository.name,
                                .localPath = repository.localPath,
                                .logicalFolderID = repository.logicalFolderID,
                                .isFavorite = repository.isFavorite,
                                .lastActivity = repository.lastActivity};
    store.mutateRepositories([&](QList<RepositoryItem>& items) {
        for (RepositoryItem& item : items)
            if (item.id == stored.id) item = stored;
    });
    if (store.activeRepositoryID() != repository.id) return;
    store.setActiveOperationState(RepositoryOperationState::normal);
    store.setBisectState(BisectState::inactive());
    store.setActiveRemotes({});
    store.setSelectedFileID(std::nullopt);
    store.setSelectedCommitID(std::nullopt);
    store.setSelectedCommitFileID(std::nullopt);
    store.setSelectedStashID(std::nullopt);
    store.setSelectedStashFileID(std::nullopt);
    store.setSidebarSelection(RepoSidebarDestination::workingCopy());
}

}  // namespace

bool updateMark(WorkspaceStore& store, const RepositoryItem& repository) {
    const bool isGone = !QFileInfo::exists(expandedLocalPath(repository.localPath));
    setMark(store, repository, isGone);
    return isGone;
}

void setMark(WorkspaceStore& store, const RepositoryItem& repository, bool isGone) {
    if (isGone == store.isRepositoryMissing(repository.id)) return;
    if (isGone) forgetLoadedState(store, repository);
    store.mutateMissingRepositoryIDs([&](QSet<QUuid>& missing) {
        if (isGone)
            missing.insert(repository.id);
        else
            missing.remove(repository.id);
    });
}

void showToast(WorkspaceStore& store, const RepositoryItem& repository) {
    store.showToast(QStringLiteral("\u201C") + repository.name + QStringLiteral("\u201D is missing: nothing is at ") +
                        repository.localPath +
                        QStringLiteral(". Move its folder back or reconnect its disk, or remove it from the library."),
                    QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
}

void reportFailedRefresh(WorkspaceStore& store, const QUuid& repositoryID, bool silent, const QString& failure) {
    const QList<RepositoryItem>& repositories = store.repositories();
    const auto found = std::find_if(repositories.cbegin(), repositories.cend(),
                                    [&](const RepositoryItem& item) { return item.id == repositoryID; });
    if (found == repositories.cend()) return;  // removed from the library meanwhile
    const RepositoryItem repository = *found;
    // Told while that repository is shown, even when a newer (silent) load has started meanwhile.
    const bool isShown = store.activeRepositoryID() == repositoryID;
    const bool wasMissing = store.isRepositoryMissing(repositoryID);
    if (updateMark(store, repository)) {
        if (isShown && (!silent || !wasMissing)) showToast(store, repository);
        return;
    }
    // Its folder came back while this read failed: the mark is gone, and so is what the repository showed,
    // so it is read again rather than left with the placeholders of a missing one.
    if (wasMissing) {
        store.refreshChangedRepository(repositoryID, silent);
        return;
    }
    if (isShown && !silent) store.showToast(failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
}

}
