#include "Core/State/WorkFailure.h"
#include "Core/State/BackgroundWork.h"
#include "Core/State/WorkspaceStore.h"

#include <QFileInfo>

void WorkspaceStore::openConflictResolver(const QString& path) {
    const auto repository = activeRepository();
    if (!repository) return;
    const auto actor = actorFor(*repository);
    setConflictResolverFilePath(path);
    setActiveConflictDocument(std::nullopt);
    const LoadTicket ticket = m_conflictDocumentLoads.begin(repository->id);
    runInBackground(m_gitPool, [actor, path] { return actor->loadConflictDocument(path); })
        .then(this, [this, ticket, path](ConflictFileDocument document) {
            // A load for a file the resolver no longer shows, or a later load of the same file, is dropped.
            if (!m_conflictDocumentLoads.isCurrent(ticket, activeRepositoryID())) return;
            const auto& shownPath = conflictResolverFilePath();
            if (!shownPath || *shownPath != path) return;
            setActiveConflictDocument(std::move(document));
        });
}

QFuture<bool> WorkspaceStore::saveResolvedConflict(const QString& path, const QString& resolvedContent,
                                                   bool stageFile) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture(false);
    const auto actor = actorFor(*repository);
    return runInBackground(m_gitPool, [actor, path, resolvedContent, stageFile] {
               actor->saveResolvedConflict(path, resolvedContent, stageFile);
           })
        .then(this, [this, path, repositoryID = repository->id](QFuture<void> done) -> QFuture<bool> {
            const QString failure = workFailureDescription(done);
            if (!failure.isEmpty()) {
                showToast(failure, QStringLiteral("exclamationmark.triangle.fill"), /*isError*/ true);
                return QtFuture::makeReadyFuture(false);
            }
            // The resolver closes only while it still shows this file of this repository: one opened since in
            // another repository keeps its choices.
            if (isActiveRepository(repositoryID) && m_conflictResolverFilePath == path) {
                static const std::optional<QString> closed;  // named: GCC misreads a temporary as uninitialised
                setConflictResolverFilePath(closed);
                setActiveConflictDocument(std::nullopt);
            }
            const QString fileName = QFileInfo(path).fileName();
            return refreshChangedRepository(repositoryID).then(this, [this, fileName] {
                showToast(QStringLiteral("Resolved & staged ") + fileName, QStringLiteral("checkmark.shield.fill"));
                return true;
            });
        })
        .unwrap();
}
