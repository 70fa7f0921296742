#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::openRepository(const QUuid&) {}

void WorkspaceStore::closeTab(const QUuid&) {}

void WorkspaceStore::syncInitialSelectionsForActiveRepo() {}
