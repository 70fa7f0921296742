/*
 * Loads the active repository's submodules and runs git actions on them. Git works on m_gitPool,
 * and its results return to the store's thread through continuations bound to this. The rows held
 * are paired with m_submoduleDetailsRepositoryID, which is checked before a submodule is removed
 * or opened. Adding, updating, syncing and removing share one path: git work, a repository refresh
 * where asked for, a reload of the rows, then the toast.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/LocalPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString failureSymbol = QStringLiteral("exclamationmark.triangle.fill");
const QString submoduleSymbol = QStringLiteral("shippingbox.fill");

}  // namespace

void WorkspaceStore::openSubmodulesManager() {
    if (!isSubmodulesSheetPresented()) setIsSubmodulesSheetPresented(true);
    refreshSubmoduleDetails();
}

// Two empty IDs compare equal, so the first test keeps "no rows loaded, no active repository" from
// passing as a match.
bool WorkspaceStore::submodulesBelongToActiveRepository() const {
    return m_submoduleDetailsRepositoryID && m_submoduleDetailsRepositoryID == activeRepositoryID();
}

QFuture<void> WorkspaceStore::loadSubmoduleDetailsFor(const RepositoryItem& repository) {
    const LoadTicket ticket = m_submoduleLoads.begin(repository.id);
    return runInBackground(m_gitPool, [actor = actorFor(repository)] { return actor->loadSubmoduleDetails(); })
        .then(this, [this, ticket](const QList<SubmoduleDetail>& details) {
            // A load for a repository that is no longer active, or overtaken by a newer one, changes nothing.
            if (!m_submoduleLoads.isCurrent(ticket, activeRepositoryID())) return;
            setIsLoadingSubmodules(false);
            // Set before the rows, so code reacting to the new rows already finds them matched to
            // their repository.
            m_submoduleDetailsRepositoryID = ticket.repositoryID;
            setSubmoduleDetails(details);
        });
}

void WorkspaceStore::refreshSubmoduleDetails() {
    const auto repository = activeRepository();
    if (!repository) return;
    // Rows of the repository that was active before are never shown as this one's, not even while loading.
    if (!submodulesBelongToActiveRepository()) {
        // Reloading the same repository skips this: its rows stay until the new ones replace them.
        m_submoduleDetailsRepositoryID.reset();
        setSubmoduleDetails({});
    }
    setIsLoadingSubmodules(true);
    loadSubmoduleDetailsFor(*repository);
}

// The success toast waits for the reload. A GitCLIError on the way, even from the reload after the
// work succeeded, shows the failure toast instead.
void WorkspaceStore::runSubmoduleAction(std::function<void(const RepositoryActor&)> work, bool holdsBusyFlag,
                                        bool refreshesRepository, ToastMessage success) {
    const auto repository = activeRepository();
    if (!repository) return;
    std::optional<GitOperationToken> busy;
    // The continuations capture the token without using it: their copies keep it alive while the
    // refresh and reload run.
    if (holdsBusyFlag) busy = beginGitOperation();
    runInBackground(m_gitPool, [actor = actorFor(*repository), work = std::move(work)] { work(*actor); })
        .then(this,
              [this, repository = *repository, refreshesRepository, success, busy] {
                  // Uses the repository copied at the start, so switching tabs during the work
                  // does not redirect the refresh or the reload.
                  QFuture<void> refreshed =
                      refreshesRepository ? refreshChangedRepository(repository.id) : QtFuture::makeReadyFuture();
                  return refreshed.then(this, [this, repository] { return loadSubmoduleDetailsFor(repository); })
                      .unwrap()
                      .then(this, [this, success, busy] { showToast(success.title, success.symbol); });
              })
        .unwrap()
        .onFailed(this, [this, busy](const GitCLIError& error) {
            showToast(error.errorDescription(), failureSymbol, true);
        });
}

void WorkspaceStore::addSubmodule(const QString& url, const QString& path, const std::optional<QString>& branch) {
    runSubmoduleAction([url, path, branch](const RepositoryActor& actor) { actor.addSubmodule(url, path, branch); },
                       true, true, {.title = QStringLiteral("Added submodule"), .symbol = submoduleSymbol});
}

void WorkspaceStore::updateSubmodules(bool recursive, bool remote) {
    runSubmoduleAction(
        [recursive, remote](const RepositoryActor& actor) { actor.updateSubmodules(true, recursive, remote); }, true,
        true,
        {.title = remote ? QStringLiteral("Updated submodules from remote")
                         : QStringLiteral("Initialized & updated submodules"),
         .symbol = submoduleSymbol});
}

void WorkspaceStore::syncSubmodules() {
    // With both flags off, no token is taken and the repository is not refreshed; the submodule
    // rows are still reloaded.
    runSubmoduleAction([](const RepositoryActor& actor) { actor.syncSubmodules(); }, false, false,
                       {.title = QStringLiteral("Synced submodule URLs"),
                        .symbol = QStringLiteral("arrow.triangle.2.circlepath")});
}

void WorkspaceStore::removeSubmodule(const QString& path) {
    // The path comes without its repository. If the rows held are another repository's, the same
    // path could name a different submodule here.
    if (!submodulesBelongToActiveRepository()) return;
    runSubmoduleAction([path](const RepositoryActor& actor) { actor.removeSubmodule(path); }, false, true,
                       {.title = QStringLiteral("Removed submodule ") + path, .symbol = QStringLiteral("trash")});
}

void WorkspaceStore::openSubmoduleAsTab(const SubmoduleDetail& detail) {
    const auto repository = activeRepository();
    if (!repository || !submodulesBelongToActiveRepository()) return;
    // The submodule path is relative to the parent: "libs/zip" in "/work/app" gives
    // "/work/app/libs/zip".
    const QString folder = QDir(expandedLocalPath(repository->localPath)).filePath(detail.path);
    // An uninitialised submodule's folder is an empty folder of the parent, which git would take for
    // the parent itself: it is not opened either.
    if (detail.state == SubmoduleDetail::State::uninitialized || !QFileInfo::exists(folder)) {
        showToast(QStringLiteral("Submodule not initialized yet \u2014 run Init & Update first."), failureSymbol, true);
        return;
    }
    setIsSubmodulesSheetPresented(false);
    // The submodule is added under the same logical folder as its parent.
    addRealLocalRepository(folder, repository->logicalFolderID);
}
