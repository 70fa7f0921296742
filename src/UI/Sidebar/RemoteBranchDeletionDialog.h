#pragma once

#include "Core/Models/RefModels.h"
#include "UI/Dialogs/ConfirmationDialog.h"

class WorkspaceStore;

// Asks before a branch is deleted on its remote: the deletion reaches everyone who shares the server and
// no undo brings it back from here. "Delete" deletes; Cancel (the default, also Escape) keeps it.
class RemoteBranchDeletionDialog final : public ConfirmationDialog {
    Q_OBJECT
public:
    RemoteBranchDeletionDialog(WorkspaceStore& store, const Branch& branch, QWidget* parent);
};
