#include "Core/State/MissingRepositories.h"

#include "Core/State/LocalPath.h"
#include "Core/State/WorkspaceStore.h"

#include <QFileInfo>

#include <algorithm>

namespace MissingRepositories {

bool updateMark(WorkspaceStore& store, const RepositoryItem& repository) {
    const bool isGone = !QFileInfo::exists(expandedLocalPath(repository.localPath));
    if (isGone != store.isRepositoryMissing(repository.id)) {
        store.mutateMissingRepositoryIDs([&](QSet<QUuid>& missing) {
            if (isGone)
                missing.insert(repository.id);
            else
                missing.remove(repository.id);
        });
    }
    return isGone;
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
    if (isShown && !silent) store.showToast(failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
}

}
