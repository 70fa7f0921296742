#include "Core/State/WorkspaceStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <algorithm>

WorkspaceStore::WorkspaceStore(QObject* parent) : QObject(parent) {
    // The operations' threads mostly wait on git: one held by a slow fetch, a hook or a long history walk
    // must not leave the next read without a thread, as a pool sized by the processor count would on a
    // two-core machine.
    m_gitPool.setMaxThreadCount(std::max(QThread::idealThreadCount(), 16));
    m_summaryPool.setMaxThreadCount(4);
    restoreWorkspace();
    configureWatcherAndRefreshActiveRepo();
    refreshAllLibrarySummariesInBackground();
    restoreGitHubSessionOnLaunch();
    // Merge requests belong to the repository they were loaded for.
    connect(this, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkspaceStore::clearMergeRequests);
    connect(this, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkspaceStore::clearReviewLists);
    connect(this, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkspaceStore::followActiveRepositoryFirstLoad);
    // So is a restack run's log.
    connect(this, &WorkspaceStore::activeRepositoryIDChanged, this, &WorkspaceStore::showActiveRestackLog);
    // The library reads its repositories again each time it is shown, so a row shows what is there now:
    // a folder that went meanwhile shows as missing rather than as it last was.
    connect(this, &WorkspaceStore::screenModeChanged, this, [this] {
        if (screenMode() == AppScreenMode::repositoriesLibrary) refreshAllLibrarySummariesInBackground();
    });
    QMetaObject::invokeMethod(this, [this] { restoreGitLabSessionOnLaunch(); }, Qt::QueuedConnection);
}

WorkspaceStore::~WorkspaceStore() {
    // The watcher's thread calls back into the store; end it before anything else goes.
    m_fsMonitor.reset();
    // Continuations of the store's work run in the store's context, and Qt requires that context to be
    // alive when their futures complete. So the work in flight is finished here, while the store still
    // stands: wait for the pools, deliver the continuations queued for the store, and again, until a round
    // delivers nothing (a continuation may start further work).
    for (;;) {
        m_gitPool.waitForDone();
        m_summaryPool.waitForDone();
        const quint64 deliveredBefore = m_deliveredContinuationCount;
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (m_deliveredContinuationCount == deliveredBefore && m_gitPool.activeThreadCount() == 0 &&
            m_summaryPool.activeThreadCount() == 0)
            break;
    }
}

bool WorkspaceStore::event(QEvent* event) {
    if (event->type() == QEvent::MetaCall) ++m_deliveredContinuationCount;
    return QObject::event(event);
}

QList<RepositoryItem> WorkspaceStore::repositories(const std::optional<QUuid>& folderID) const {
    QList<RepositoryItem> result;
    for (const RepositoryItem& repository : m_repositories) {
        if (repository.logicalFolderID == folderID) result.append(repository);
    }
    return result;
}

namespace {

// The element whose id is `selectedID`, else the first one; none for an empty list.
template <typename Element, typename ID>
std::optional<Element> selectedOrFirst(const QList<Element>& elements, const std::optional<ID>& selectedID) {
    if (selectedID) {
        const auto found = std::find_if(elements.cbegin(), elements.cend(),
                                        [&](const Element& element) { return element.id == *selectedID; });
        if (found != elements.cend()) return *found;
    }
    if (elements.isEmpty()) return std::nullopt;
    return elements.first();
}

} // namespace

std::optional<FileChange> WorkspaceStore::selectedWorkingCopyFile() const {
    const auto repository = activeRepository();
    if (!repository) return std::nullopt;
    const auto file = selectedOrFirst(repository->workingCopyFiles, m_selectedFileID);
    if (!file) return std::nullopt;
    return repository->withItsDiff(*file);
}

std::optional<Commit> WorkspaceStore::selectedCommit() const {
    const auto repository = activeRepository();
    if (!repository) return std::nullopt;
    const QList<Commit>& shown = activeCommitPool(*repository);
    if (m_selectedCommitID) {
        for (const QList<Commit>* pool : {&shown, &repository->commits}) {
            const auto found = std::find_if(pool->cbegin(), pool->cend(),
                                            [&](const Commit& commit) { return commit.id == *m_selectedCommitID; });
            if (found != pool->cend()) return *found;
        }
    }
    if (!shown.isEmpty()) return shown.first();
    if (!repository->commits.isEmpty()) return repository->commits.first();
    return std::nullopt;
}

std::optional<StashEntry> WorkspaceStore::selectedStash() const {
    const auto repository = activeRepository();
    if (!repository) return std::nullopt;
    return selectedOrFirst(repository->stashes, m_selectedStashID);
}

std::optional<GitHubPullRequest> WorkspaceStore::selectedPullRequest() const {
    return selectedOrFirst(m_pullRequests, m_selectedPRID);
}

std::optional<GitLabMergeRequest> WorkspaceStore::selectedMergeRequest() const {
    return selectedOrFirst(m_mergeRequests, m_selectedMRID);
}

std::optional<FileChange> WorkspaceStore::selectedStashFile() const {
    const auto stash = selectedStash();
    if (!stash) return std::nullopt;
    return selectedOrFirst(stash->files, m_selectedStashFileID);
}

GitOperationToken WorkspaceStore::beginGitOperation() {
    ++m_runningGitOperationCount;
    setIsRunningGitOperation(true);
    // The last copy of a token can die on a pool thread (with a finished continuation); the count is
    // only ever touched on the main thread.
    return GitOperationToken([store = QPointer<WorkspaceStore>(this)] {
        if (!store) return;
        QMetaObject::invokeMethod(store.data(), [store] {
            if (store) store->endGitOperation();
        });
    });
}

void WorkspaceStore::endGitOperation() {
    if (--m_runningGitOperationCount == 0) setIsRunningGitOperation(false);
}
