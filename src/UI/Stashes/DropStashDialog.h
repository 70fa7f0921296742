#pragma once

#include "Core/Models/RefModels.h"
#include "UI/Dialogs/ConfirmationDialog.h"

class WorkspaceStore;

// Asks before a stash is dropped, naming it: the changes it holds are gone with it. Cancel is the default.
class DropStashDialog final : public ConfirmationDialog {
    Q_OBJECT
public:
    DropStashDialog(WorkspaceStore& store, const StashEntry& stash, QWidget* parent);

    // Opens the dialog for `stash` over `parent`'s window; it deletes itself when closed.
    static void ask(WorkspaceStore& store, const StashEntry& stash, QWidget* parent);
};
