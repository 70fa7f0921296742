#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::restoreWorkspace() {}

void WorkspaceStore::persistWorkspace() {}

void WorkspaceStore::shutdownCleanly() {
    stopFileWatcher();
    persistWorkspace();
}
