#include "Core/State/WorkspaceStore.h"

QFuture<void> WorkspaceStore::refreshActiveRepository(bool) {
    return QtFuture::makeReadyFuture();
}

QFuture<void> WorkspaceStore::loadActiveRemotes() {
    return QtFuture::makeReadyFuture();
}

void WorkspaceStore::refreshAllLibrarySummariesInBackground() {}

void WorkspaceStore::configureWatcherAndRefreshActiveRepo() {}

void WorkspaceStore::stopFileWatcher() {
    if (m_fsMonitor) m_fsMonitor->stop();
    setFsMonitor(nullptr);
}
