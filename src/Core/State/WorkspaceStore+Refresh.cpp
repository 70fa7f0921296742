#include "Core/State/WorkspaceStore.h"

#include "Core/State/BackgroundWork.h"
#include "Core/State/ElementWithID.h"
#include "Core/State/LocalPath.h"
#include "Core/State/MissingRepositories.h"
#include "Core/State/SelectionCarryOver.h"
#include "Core/State/SidebarSelectionCarryOver.h"

#include <QMetaObject>

#include <algorithm>

namespace {

using namespace std::chrono_literals;

// A burst of file changes is one refresh once it has been quiet this long.
constexpr std::chrono::milliseconds watcherDebounceInterval = 150ms;
// How many commits the library's summary of a repository that is not open carries.
constexpr int summaryCommitLimit = 10;

// Writes what a load found into the repository's item; its identity, name, path, folder and favourite
// flag stay as they are.
void applySnapshotToItem(RepositoryItem& item, const RepositorySnapshot& snapshot) {
    item.currentBranch = snapshot.currentBranch;
    item.remoteURL = snapshot.remoteURL;
    item.aheadCount = snapshot.aheadCount;
    item.behindCount = snapshot.behindCount;
    item.workingCopyFiles = snapshot.workingCopyFiles;
    item.workingCopyFileDiff.reset();  // read of a record the load has replaced
    item.branches = snapshot.branches;
    item.tags = snapshot.tags;
    item.submodules = snapshot.submodules;
    item.commits = snapshot.commits;
    item.stashes = snapshot.stashes;
    if (!snapshot.commits.isEmpty()) item.lastActivity = snapshot.commits.first().date;
}

} // namespace

void WorkspaceStore::configureWatcherAndRefreshActiveRepo() {
    stopFileWatcher();
    const auto repository = activeRepository();
    if (!repository) return;

    // The monitor calls back on its own thread. The store stops it (and waits for a running callback)
    // before it goes away, so the callback only has to hop to the main thread. A change reported just
    // before another repository was opened is still this one's.
    auto monitor = std::make_unique<FSEventsMonitor>(watcherDebounceInterval, [this, repositoryID = repository->id] {
        QMetaObject::invokeMethod(this, [this, repositoryID] { refreshChangedRepository(repositoryID); },
                                  Qt::QueuedConnection);
    });
    monitor->start(expandedLocalPath(repository->localPath));
    setFsMonitor(std::move(monitor));

    refreshActiveRepository(/*silent*/ true);
}

void WorkspaceStore::stopFileWatcher() {
    if (m_fsMonitor) m_fsMonitor->stop();
    setFsMonitor(nullptr);
}

QFuture<void> WorkspaceStore::refreshActiveRepository(bool silent) {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();

    const LoadTicket ticket = m_snapshotLoads.begin(repository->id);
    m_snapshotOrder.started(ticket);
    followActiveRepositoryFirstLoad();
    const auto actor = actorFor(*repository);
    // A repository without history yet (just opened) shows its rows as soon as they are read; a reload
    // waits for the whole snapshot, so the list is rebuilt once.
    RepositoryActor::HistoryReady historyReady;
    if (repository->commits.isEmpty()) {
        historyReady = [this, ticket](const QList<Commit>& commits) {
            QMetaObject::invokeMethod(this, [this, ticket, commits] { applyFirstHistory(ticket, commits); },
                                      Qt::QueuedConnection);
        };
    }
    return runInBackground(m_gitPool, [actor, limit = m_historyCommitLimit, historyReady] {
               return actor->loadFullSnapshot(limit, historyReady);
           })
        .then(this,
              [this, ticket](const RepositorySnapshot& snapshot) {
                  // Older than what is shown: ends once a later reload has been shown.
                  if (!applyActiveSnapshot(ticket, snapshot)) return m_snapshotOrder.waitForNewer(ticket);
                  m_snapshotOrder.shown(ticket);
                  refreshActiveRepoIdentity();
                  // The pull requests follow each reload quietly, without holding it up.
                  if (m_githubUser && m_activeRepositoryID == ticket.repositoryID && activeGitHubRepository())
                      refreshPullRequests(/*silent*/ true);
                  // Not awaited: the repository is shown without waiting for GitLab.
                  if (m_gitlabUser && activeGitLabProject()) refreshMergeRequests(/*silent*/ true);
                  return reloadAfterActiveSnapshot();
              })
        .unwrap()
        // The item keeps its previous state; what is said about the failure depends on who asked.
        .onFailed(this, [this, ticket, silent](const GitCLIError& error) {
            MissingRepositories::reportFailedRefresh(*this, ticket.repositoryID, silent, error.errorDescription());
        })
        .onFailed(this, [this, ticket, silent](const std::exception& error) {
            MissingRepositories::reportFailedRefresh(*this, ticket.repositoryID, silent, QString::fromLocal8Bit(error.what()));
        })
        .onFailed(this, [] {})
        .then(this, [this, ticket] {
            m_snapshotOrder.ended(ticket);
            followActiveRepositoryFirstLoad();
        });
}

void WorkspaceStore::followActiveRepositoryFirstLoad() {
    setIsAwaitingActiveRepository(m_activeRepositoryID && m_snapshotOrder.isAwaitingFirst(*m_activeRepositoryID));
}

void WorkspaceStore::applyFirstHistory(const LoadTicket& ticket, const QList<Commit>& commits) {
    if (commits.isEmpty() || !m_snapshotLoads.isCurrent(ticket, m_activeRepositoryID)) return;
    const std::optional<qsizetype> position = activeRepositoryIndex();
    if (!position || !m_repositories.at(*position).commits.isEmpty()) return;
    mutateRepositories([&](QList<RepositoryItem>& items) { items[*position].commits = commits; });
}

bool WorkspaceStore::applyActiveSnapshot(const LoadTicket& ticket, const RepositorySnapshot& snapshot) {
    // A result older than the one shown is dropped; a newer one is shown even while later reloads run.
    if (!m_snapshotOrder.isNewerThanApplied(ticket)) return false;
    const auto index = std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                    [&](const RepositoryItem& item) { return item.id == ticket.repositoryID; });
    if (index == m_repositories.cend()) return false;  // removed from the library meanwhile
    const qsizetype position = index - m_repositories.cbegin();
    const RepositoryItem before = *index;

    // The selections are read now rather than when the load started, so a choice the user made during
    // the load is the one carried over.
    const bool isActive = m_activeRepositoryID == ticket.repositoryID;
    std::optional<RememberedFileSelection> rememberedFile;
    std::optional<QString> rememberedSHA;
    std::optional<QString> rememberedStashSHA;
    // A commit chosen among search results or a branch's history stays: the reload replaces neither list.
    bool commitSelectionOutlivesReload = false;
    if (isActive) {
        if (const auto file = selectedWorkingCopyFile()) rememberedFile = RememberedFileSelection{file->path, file->isStaged};
        if (const auto commit = selectedCommit()) {
            rememberedSHA = commit->sha;
            commitSelectionOutlivesReload = !elementWithID(before.commits, commit->id).has_value();
        }
        if (const auto stash = selectedStash()) rememberedStashSHA = stash->sha;
    }

    mutateRepositories([&](QList<RepositoryItem>& items) {
        RepositoryItem& item = items[position];
        applySnapshotToItem(item, snapshot);
        if (rememberedSHA) carryChangedFiles(item.commits, before.commits, *rememberedSHA);
        if (rememberedStashSHA) carryStashFiles(item.stashes, before.stashes, *rememberedStashSHA);
    });
    m_snapshotOrder.applied(ticket);
    followActiveRepositoryFirstLoad();
    // Loaded, so its folder is there again.
    if (isRepositoryMissing(ticket.repositoryID))
        mutateMissingRepositoryIDs([&](QSet<QUuid>& missing) { missing.remove(ticket.repositoryID); });

    // The repository's own record is up to date; the store-wide state belongs to whichever repository is
    // active now.
    if (!isActive) return false;
    setActiveOperationState(snapshot.operationState);
    setBisectState(snapshot.bisectState);
    setSelectedFileID(carriedFileSelection(snapshot.workingCopyFiles, rememberedFile));
    if (!commitSelectionOutlivesReload) {
        setSelectedCommitID(carriedCommitSelection(std::as_const(m_repositories)[position].commits, rememberedSHA));
    }
    // Only a stash the person chose is followed; otherwise the newest is shown, as before.
    if (m_selectedStashID) {
        setSelectedStashID(carriedStashSelection(std::as_const(m_repositories)[position].stashes, rememberedStashSHA));
    }
    // The reload gave the branches, tags and submodules new ids; the sidebar's choice is found again.
    setSidebarSelection(carriedSidebarSelection(m_sidebarSelection, before, std::as_const(m_repositories)[position]));
    return true;
}

QFuture<void> WorkspaceStore::reloadAfterActiveSnapshot() {
    refreshSidebarCIStatus();
    // The details of the new records are loaded again: the working copy's diff whatever the sidebar shows,
    // then the stash's or the commit's details when the sidebar shows those.
    return loadDiffForSelectedWorkingCopyFile()
        .then(this,
              [this] {
                  switch (m_sidebarSelection.kind()) {
                  case RepoSidebarDestination::Kind::stashes:
                      return loadDetailsForSelectedStash();
                  case RepoSidebarDestination::Kind::workingCopy:
                      return QtFuture::makeReadyFuture();
                  default:
                      return loadDetailsForSelectedCommit();
                  }
              })
        .unwrap()
        .then(this, [this] { loadActiveRemotes(); });
}

QFuture<void> WorkspaceStore::loadActiveRemotes() {
    const auto repository = activeRepository();
    if (!repository) return QtFuture::makeReadyFuture();

    const LoadTicket ticket = m_remoteLoads.begin(repository->id);
    const auto actor = actorFor(*repository);
    return runInBackground(m_gitPool, [actor] { return actor->loadRemotes(); })
        .then(this,
              [this, ticket](const QList<GitRemote>& remotes) {
                  if (m_remoteLoads.isCurrent(ticket, m_activeRepositoryID)) setActiveRemotes(remotes);
              })
        .onFailed(this, [] {});  // the list keeps its previous value
}

void WorkspaceStore::refreshAllLibrarySummariesInBackground() {
    QList<QUuid> others;
    for (const RepositoryItem& repository : std::as_const(m_repositories)) {
        if (repository.id != m_activeRepositoryID && !isRepositoryMissing(repository.id) &&
            !m_librarySummariesUnderway.contains(repository.id))
            others.append(repository.id);
    }
    refreshLibrarySummaries(others);
}

void WorkspaceStore::refreshLibrarySummaries(const QList<QUuid>& repositoryIDs) {
    // The summary pool runs four loads at a time; the next one starts as soon as one ends.
    for (const QUuid& id : repositoryIDs) loadLibrarySummary(id);
}

QFuture<void> WorkspaceStore::loadLibrarySummary(const QUuid& repositoryID) {
    const auto repository = std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                         [&](const RepositoryItem& item) { return item.id == repositoryID; });
    // The open repository has its own full load, which a ticket begun here would turn away.
    if (repository == m_repositories.cend() || isActiveRepository(repositoryID)) return QtFuture::makeReadyFuture();
    // The ticket makes a full load that starts later for this repository (it was opened) win.
    const LoadTicket ticket = m_snapshotLoads.begin(repositoryID);
    const auto actor = actorFor(*repository);
    ++m_librarySummariesUnderway[repositoryID];
    return runInBackground(m_summaryPool, [actor] { return actor->loadSummarySnapshot(summaryCommitLimit); })
        .then(this,
              [this, ticket](const RepositorySnapshot& snapshot) {
                  // Ten commits must never replace the open repository's full state, nor a newer summary.
                  if (!m_snapshotOrder.isNewerThanApplied(ticket) || isActiveRepository(ticket.repositoryID))
                      return;
                  const auto index =
                      std::find_if(m_repositories.cbegin(), m_repositories.cend(),
                                   [&](const RepositoryItem& item) { return item.id == ticket.repositoryID; });
                  if (index == m_repositories.cend()) return;
                  const qsizetype position = index - m_repositories.cbegin();
                  mutateRepositories(
                      [&](QList<RepositoryItem>& items) { applySnapshotToItem(items[position], snapshot); });
                  m_snapshotOrder.applied(ticket);
              })
        // A repository that cannot be read keeps what it showed, unless its folder has gone: it is then
        // marked missing, so its row, tab and switcher entry stop showing its last state.
        .onFailed(this, [this, ticket] {
            if (m_snapshotLoads.isLatest(ticket) && !isActiveRepository(ticket.repositoryID))
                MissingRepositories::reportFailedRefresh(*this, ticket.repositoryID, /*silent*/ true, {});
        })
        .then(this, [this, repositoryID] {
            if (--m_librarySummariesUnderway[repositoryID] <= 0) m_librarySummariesUnderway.remove(repositoryID);
        });
}

QFuture<void> WorkspaceStore::refreshChangedRepository(const QUuid& repositoryID, bool silent) {
    if (isActiveRepository(repositoryID)) return refreshActiveRepository(silent);
    return loadLibrarySummary(repositoryID);
}

QFuture<void> WorkspaceStore::reloadIfShown(const QUuid& repositoryID, const std::function<QFuture<void>()>& reload) {
    if (!isActiveRepository(repositoryID)) return QtFuture::makeReadyFuture();
    return reload();
}
