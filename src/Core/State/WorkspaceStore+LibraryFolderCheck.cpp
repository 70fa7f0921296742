#include "Core/State/WorkspaceStore.h"

#include "Core/State/LocalPath.h"
#include "Core/State/MissingRepositories.h"

#include <QFileInfo>
#include <QHash>

#include <utility>

QFuture<void> WorkspaceStore::checkLibraryFolders() {
    // One look at a time: a folder on a disk that hangs holds up that look only, never a growing queue.
    if (m_libraryFolderCheck.isValid() && !m_libraryFolderCheck.isFinished()) return m_libraryFolderCheck;
    QList<std::pair<QUuid, QString>> folders;
    folders.reserve(m_repositories.size());
    for (const RepositoryItem& repository : std::as_const(m_repositories))
        folders.append({repository.id, expandedLocalPath(repository.localPath)});

    m_libraryFolderCheck =
        runInBackground(m_gitPool,
                        [folders] {
                            QHash<QUuid, bool> isThere;
                            isThere.reserve(folders.size());
                            for (const auto& [id, path] : folders) isThere.insert(id, QFileInfo::exists(path));
                            return isThere;
                        })
            .then(this, [this](const QHash<QUuid, bool>& isThere) {
                // Marking changes the list; what was looked at is read from a copy.
                const QList<RepositoryItem> repositories = m_repositories;
                for (const RepositoryItem& repository : repositories) {
                    const auto looked = isThere.constFind(repository.id);
                    if (looked == isThere.cend()) continue;  // added since the look
                    const bool isGone = !*looked;
                    if (isGone == isRepositoryMissing(repository.id)) continue;
                    MissingRepositories::setMark(*this, repository, isGone);
                    // Back: its row shows what its folder holds, not the placeholders of a missing one.
                    if (!isGone) refreshChangedRepository(repository.id, /*silent*/ true);
                }
            });
    return m_libraryFolderCheck;
}
