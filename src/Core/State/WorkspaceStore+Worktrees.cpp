/*
 * Lists, prunes, removes and adds the git worktrees of the active repository, running git off the
 * main thread through that repository's actor. After a change succeeds, refreshWorktrees reads the
 * rows again if that repository is still shown. The rows and m_worktreesRepositoryID are written
 * as a pair, and removal checks that id before acting on a row. Adding can go on to open the new
 * folder as a repository, with one busy token covering both steps.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/LocalPath.h"

#include <QDir>

namespace {

// One folder however it was written: "~" expanded, "." and ".." gone, links resolved.
QString comparablePath(const QString& path) {
    return linkResolvedPath(standardisedLocalPath(path));
}

}  // namespace

void WorkspaceStore::openWorktreesManager() {
    setIsWorktreesSheetPresented(true);
    refreshWorktrees();
}

QFuture<void> WorkspaceStore::refreshWorktrees() {
    const auto repository = activeRepository();
    if (!repository) {
        m_worktreesRepositoryID.reset();
        setWorktrees({});
        return QtFuture::makeReadyFuture();
    }
    // Taken before the work is queued, so the order of the requests, not the order in which they
    // finish, decides which result is kept.
    const auto ticket = m_worktreeLoads.begin(repository->id);
    return runInBackground(m_gitPool, [actor = actorFor(*repository)] { return actor->loadWorktrees(); })
        .then(this, [this, ticket](const QList<WorktreeItem>& worktrees) {
            if (!m_worktreeLoads.isCurrent(ticket, activeRepositoryID())) return;
            // The owner is set before the rows are announced, so a view reacting to the change
            // already gets the right answer from worktreesBelongToActiveRepository().
            m_worktreesRepositoryID = ticket.repositoryID;
            // Always announced: the same rows may now belong to another repository.
            mutateWorktrees([&](QList<WorktreeItem>& shown) { shown = worktrees; });
        });
}

bool WorkspaceStore::worktreesBelongToActiveRepository() const {
    // Without the first test, two empty ids would compare equal and the rows would count as owned
    // while no repository is active.
    return m_worktreesRepositoryID && m_worktreesRepositoryID == activeRepositoryID();
}

bool WorkspaceStore::canRemoveWorktree(const WorktreeItem& worktree) const {
    if (worktree.isMain) return false;
    const QString folder = comparablePath(worktree.path);
    for (const RepositoryItem& repository : m_repositories) {
        // A library entry that is neither active nor in a tab does not block removal, and its path
        // is never resolved.
        const bool isShown = repository.id == activeRepositoryID() || m_openTabRepositoryIDs.contains(repository.id);
        if (isShown && comparablePath(repository.localPath) == folder) return false;
    }
    return true;
}

QFuture<void> WorkspaceStore::pruneWorktrees() {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    return runToolStep([actor = actorFor(*repository)] { actor->pruneWorktrees(); },
                       [this, repositoryID = repository->id] {
                           return reloadIfShown(repositoryID, [this] { return refreshWorktrees(); });
                       },
                       {.title = QStringLiteral("Pruned stale worktree metadata"), .symbol = QStringLiteral("sparkles")},
                       std::nullopt)
        .then([](bool) {});
}

QFuture<void> WorkspaceStore::removeWorktree(const WorktreeItem& worktree, bool force) {
    const auto repository = activeRepository();
    // The row must still equal a listed one, so a row kept from before a reload is refused if its
    // worktree has changed or gone.
    if (!repository || !worktreesBelongToActiveRepository() || !m_worktrees.contains(worktree) ||
        !canRemoveWorktree(worktree))
        return QtFuture::makeReadyFuture();
    return runToolStep([actor = actorFor(*repository), path = worktree.path,
                        force] { actor->removeWorktree(path, force); },
                       [this, repositoryID = repository->id] {
                           return reloadIfShown(repositoryID, [this] { return refreshWorktrees(); });
                       },
                       {.title = QStringLiteral("Removed worktree ") + worktree.folderName(),
                        .symbol = QStringLiteral("trash")},
                       std::nullopt)
        .then([](bool) {});
}

QFuture<void> WorkspaceStore::addWorktree(const QString& path, const QString& branch, bool createNewBranch,
                                          const std::optional<QString>& baseRef, bool openInKelvoGit) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    const GitOperationToken busy = beginGitOperation();
    // git reads a relative path from the repository's folder; the library step must find the same folder.
    const QString folder = QDir(expandedLocalPath(repository->localPath)).absoluteFilePath(path);
    // Its library folder is settled now: the library may show another one once git has answered.
    const std::optional<QUuid> libraryFolder = folderForAddedRepository(repository->logicalFolderID);
    return runCheckoutToolStep(
               [actor = actorFor(*repository), path, branch, createNewBranch, baseRef] {
                   // git gets the path as typed: for a repository in /home/u/app, "../fix" goes to
                   // git unchanged, while the library step gets /home/u/app/../fix.
                   return actor->addWorktree(path, branch, createNewBranch, baseRef);
               },
               [this, repositoryID = repository->id] {
                   // The second reload runs even when another repository is shown by now; unwrap
                   // makes the step wait for its end, not just its start.
                   return reloadIfShown(repositoryID, [this] { return refreshWorktrees(); })
                       .then(this, [this, repositoryID] { return refreshChangedRepository(repositoryID); })
                       .unwrap();
               },
               {.title = QStringLiteral("Created worktree for ") + branch,
                .symbol = QStringLiteral("square.split.2x1")},
               busy)
        .then(this,
              [this, busy, folder, openInKelvoGit, libraryFolder](bool created) {
                  if (!created || !openInKelvoGit) return QtFuture::makeReadyFuture();
                  // Opening the worktree can change the active repository, so this last read has
                  // no reloadIfShown guard. It follows a failed addition too, and the captured
                  // token keeps the busy flag up until it starts.
                  return addLocalRepositoryIntoFolder(folder, libraryFolder)
                      .then(this, [this, busy](const AddRepositoryOutcome&) { return refreshWorktrees(); })
                      .unwrap();
              })
        .unwrap();
}

void WorkspaceStore::revealWorktreeInFileManager(const WorktreeItem& worktree) {
    applicationLauncher().revealInFileManager(worktree.path);
}
