#pragma once

#include "Core/Models/OperationStateModels.h"
#include "UI/Dialogs/ConfirmationDialog.h"

class WorkspaceStore;

// Asks before a merge, rebase, cherry-pick or revert is aborted: the abort throws away every conflict
// resolution made so far. Cancel is the default.
class AbortOperationDialog final : public ConfirmationDialog {
    Q_OBJECT
public:
    AbortOperationDialog(WorkspaceStore& store, RepositoryOperationState state, QWidget* parent);
};
