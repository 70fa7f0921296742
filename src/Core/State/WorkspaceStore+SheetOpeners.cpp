#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::openSubmodulesManager() { setIsSubmodulesSheetPresented(true); }

void WorkspaceStore::openPatchArchiveSheet(const std::optional<QString>& commitSHA) {
    setPatchArchiveInitialCommitSHA(commitSHA);
    setIsPatchArchiveSheetPresented(true);
}

void WorkspaceStore::openHooksManager() { setIsHooksSheetPresented(true); }

void WorkspaceStore::refreshSubmoduleDetails() {}

void WorkspaceStore::updateSubmodules(bool, bool) {}

void WorkspaceStore::refreshGitHooks() {}

