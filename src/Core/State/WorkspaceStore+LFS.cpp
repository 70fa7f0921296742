/*
 * Loads the Git LFS status of the active repository and runs the LFS commands that change it. The
 * status is stored with the repository it was read from, so one left from another repository can
 * be told apart. Each command hands runToolStep its work, a reload to follow it and a success
 * toast; pull and prune reload the status alone, track and untrack the whole repository as well.
 */
#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"

namespace {

// The LFS status of `repositoryID`, reloaded while that repository is shown.
std::function<QFuture<void>()> reloadStatus(WorkspaceStore& store, const QUuid& repositoryID) {
    // The store is held by reference, so it must outlive the returned function; the repository is
    // fixed by ID, because another one may be active when the reload runs.
    return [&store, repositoryID] {
        return store.reloadIfShown(repositoryID, [&store] { return store.refreshLFSStatus(); });
    };
}

// Tracking changes .gitattributes, so the repository is read again after the status.
std::function<QFuture<void>()> reloadStatusAndRepository(WorkspaceStore& store, const QUuid& repositoryID) {
    // The repository refresh is chained to the status future, and unwrap makes the returned future
    // wait for both.
    return [&store, repositoryID, status = reloadStatus(store, repositoryID)] {
        return status()
            .then(&store, [&store, repositoryID] { return store.refreshChangedRepository(repositoryID); })
            .unwrap();
    };
}

}  // namespace

void WorkspaceStore::openLFSManager() {
    setIsLFSSheetPresented(true);
    refreshLFSStatus();
}

// Reads the status in the background and stores it only if no newer load has begun and the
// repository is still active. Without a repository the status becomes unavailable at once and
// belongs to none.
QFuture<void> WorkspaceStore::refreshLFSStatus() {
    const auto repository = activeRepository();
    if (!repository) {
        m_lfsStatusRepositoryID.reset();
        setLfsStatus(GitLFSStatus::unavailable());
        return QtFuture::makeReadyFuture();
    }
    const auto ticket = m_lfsStatusLoads.begin(repository->id);
    return runInBackground(m_gitPool, [actor = actorFor(*repository)] { return actor->loadLFSStatus(); })
        .then(this, [this, ticket](const GitLFSStatus& status) {
            if (!m_lfsStatusLoads.isCurrent(ticket, activeRepositoryID())) return;
            // The owner is set before the status, so whatever reacts to the new status already
            // finds it matched to its repository.
            m_lfsStatusRepositoryID = ticket.repositoryID;
            setLfsStatus(status);
        });
}

// An unset owner never counts as a match, even when no repository is active.
bool WorkspaceStore::lfsStatusBelongsToActiveRepository() const {
    return m_lfsStatusRepositoryID && m_lfsStatusRepositoryID == activeRepositoryID();
}

// The operation token marks the pull as a running git operation; the step's bool result is
// dropped, so callers learn only that it ended.
QFuture<void> WorkspaceStore::lfsPull() {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    return runToolStep([actor = actorFor(*repository)] { actor->lfsPull(); }, reloadStatus(*this, repository->id),
                       {.title = QStringLiteral("Pulled Git LFS objects"),
                        .symbol = QStringLiteral("arrow.down.circle.fill")},
                       beginGitOperation())
        .then([](bool) {});
}

QFuture<void> WorkspaceStore::lfsPrune() {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    return runToolStep([actor = actorFor(*repository)] { actor->lfsPrune(); }, reloadStatus(*this, repository->id),
                       {.title = QStringLiteral("Pruned old Git LFS cache objects"), .symbol = QStringLiteral("trash")},
                       beginGitOperation())
        .then([](bool) {});
}

// A pattern of blanks alone is ignored, and the trimmed text is what reaches git and the toast.
// Unlike pull and prune, this passes no operation token.
QFuture<void> WorkspaceStore::lfsTrack(const QString& pattern) {
    const QString trimmed = pattern.trimmed();
    if (trimmed.isEmpty()) return QtFuture::makeReadyFuture();
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();
    return runToolStep([actor = actorFor(*repository), trimmed] { actor->lfsTrack(trimmed); },
                       reloadStatusAndRepository(*this, repository->id),
                       {.title = QStringLiteral("Git LFS now tracks \u201C") + trimmed + QStringLiteral("\u201D"),
                        .symbol = QStringLiteral("externaldrive.badge.plus")},
                       std::nullopt)
        .then([](bool) {});
}

// The pattern goes to git exactly as given, untrimmed, because it names an entry of the loaded
// status.
QFuture<void> WorkspaceStore::lfsUntrack(const QString& pattern) {
    const auto repository = activeRepository();
    // A pattern listed for another repository is not untracked in this one.
    if (!repository || !lfsStatusBelongsToActiveRepository()) return QtFuture::makeReadyFuture();
    return runToolStep([actor = actorFor(*repository), pattern] { actor->lfsUntrack(pattern); },
                       reloadStatusAndRepository(*this, repository->id),
                       {.title = QStringLiteral("Untracked \u201C") + pattern + QStringLiteral("\u201D from Git LFS"),
                        .symbol = QStringLiteral("minus.circle")},
                       std::nullopt)
        .then([](bool) {});
}
