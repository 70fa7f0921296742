#pragma once

#include "Core/Models/WorkingCopyModels.h"
#include "UI/Dialogs/ConfirmationDialog.h"

class WorkspaceStore;

// Asks before a file's changes are thrown away, naming the file; a file that exists only in the working
// copy (untracked, or newly added, staged or only marked to be added) is said to be deleted from disk.
// Cancel is the default.
class DiscardChangesDialog final : public ConfirmationDialog {
    Q_OBJECT
public:
    DiscardChangesDialog(WorkspaceStore& store, const FileChange& file, QWidget* parent);

    // Whether discarding `file` deletes it from disk.
    static bool deletesFile(const FileChange& file);
};
