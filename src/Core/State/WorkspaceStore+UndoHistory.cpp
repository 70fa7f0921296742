#include "Core/State/WorkspaceStore.h"

void WorkspaceStore::recordUndoAction(const GitUndoAction& action) {
    mutateUndoStack([&](QList<GitUndoAction>& stack) {
        stack.prepend(action);
        if (stack.size() > undoHistoryLimit) stack.resize(undoHistoryLimit);
    });
}
