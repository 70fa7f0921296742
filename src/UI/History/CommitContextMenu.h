#pragma once

#include "Core/Models/CommitModels.h"

class QMenu;
class QWidget;
class WorkspaceStore;

// The fifteen actions on one history row's commit, in four groups, always all enabled: whether an action
// makes sense (a merge to cherry-pick, a bisect already running) is for the store and git to say.
QMenu* buildCommitContextMenu(WorkspaceStore& store, const Commit& commit, QWidget* parent);
